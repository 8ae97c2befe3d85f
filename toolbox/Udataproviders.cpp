#include "toolbox/Udataproviders.h"

#include "platform/Error.h"
#include "platform/Platform.h"
#include "platform/ui/Dialogs.h"
#include "toolbox/Connections.h"
#include "toolbox/DataProviderFiles.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/RegistryStore.h"
#include "toolbox/ToolboxPaths.h"

namespace toolbox {

namespace {

// Tahoma 8 point on a screen of 96 dots per inch; the list's entries are larger.
const ui::Font kDialogFont{u"Tahoma", 11};
const ui::Font kListFont{u"Tahoma", 13};
constexpr ui::Color kDefaultEntryColor = ui::rgb(0, 128, 0);

TfrmDataProviders*& shownDialog() {
    static TfrmDataProviders* dialog = nullptr;
    return dialog;
}

}  // namespace

TfrmDataProviders::TfrmDataProviders()
    : ui::Form(nullptr, u"frmDataProviders", u"TfrmDataProviders"),
      GroupBox1(this, u"GroupBox1"),
      BitBtn4(this, u"BitBtn4"),
      BitBtn5(this, u"BitBtn5"),
      BitBtn3(this, u"BitBtn3"),
      BitBtn6(this, u"BitBtn6"),
      Label1(this, u"Label1"),
      ListBox1(this, u"ListBox1"),
      Panel1(this, u"Panel1"),
      BitBtn1(this, u"BitBtn1"),
      BitBtn2(this, u"BitBtn2") {
    layOutComponents();
    onCreate = [this](platform::Component&) { FormCreate(); };
    onShow = [this](platform::Component&) { FormActivate(); };
    ListBox1.onDrawItem = [this](ui::ListBox& sender, ui::ListItemDrawing& item) { ListBox1DrawItem(sender, item); };
    ListBox1.onDblClick = [this](platform::Component&) { ListBox1DblClick(); };
    BitBtn1.onClick = [this](platform::Component&) { BitBtn1Click(); };
    BitBtn3.onClick = [this](platform::Component&) { BitBtn3Click(); };
    BitBtn4.onClick = [this](platform::Component&) { BitBtn4Click(); };
    BitBtn5.onClick = [this](platform::Component&) { BitBtn5Click(); };
    BitBtn6.onClick = [this](platform::Component&) { BitBtn6Click(); };
}

TfrmDataProviders::~TfrmDataProviders() = default;

void TfrmDataProviders::layOutComponents() {
    setCaption(u"DataProviders");
    setBorderStyle(ui::BorderStyle::Dialog);
    setClientSize(209, 250);
    setFont(kDialogFont);

    Panel1.setParent(this);
    Panel1.setBevels(ui::Bevel::None, ui::Bevel::None);
    Panel1.setBounds(0, 209, 209, 41);
    Panel1.setAlign(ui::Align::Bottom);
    GroupBox1.setParent(this);
    GroupBox1.setCaption(u"DataProviders");
    GroupBox1.setBounds(0, 0, 209, 209);
    GroupBox1.setAlign(ui::Align::Client);

    // The action buttons in two rows across the top of the group, then the list with its label.
    const struct {
        ui::BitBtn& button;
        const char16_t* caption;
        int left, top;
    } actions[] = {{BitBtn4, u"Lägg till...", 6, 18},
                   {BitBtn5, u"Redigera...", 105, 18},
                   {BitBtn3, u"Välj som standard", 6, 47},
                   {BitBtn6, u"Radera", 105, 47}};
    for (const auto& action : actions) {
        action.button.setParent(&GroupBox1);
        action.button.setCaption(action.caption);
        action.button.setBounds(action.left, action.top, 97, 25);
    }
    Label1.setParent(&GroupBox1);
    Label1.setCaption(u"Befintliga DataProviders");
    Label1.setBounds(8, 80, 193, 13);
    ListBox1.setParent(&GroupBox1);
    ListBox1.setBounds(8, 96, 193, 105);

    BitBtn1.setParent(&Panel1);
    BitBtn1.setCaption(u"OK");
    BitBtn1.setBounds(24, 8, 75, 25);
    BitBtn1.isDefault = true;
    BitBtn2.setParent(&Panel1);
    BitBtn2.setCaption(u"Avbryt");
    BitBtn2.setBounds(110, 8, 75, 25);
    BitBtn2.isCancel = true;
    BitBtn2.modalResult = ui::ModalResult::Cancel;

    for (platform::Component* component : components()) {
        if (auto* control = dynamic_cast<ui::Control*>(component)) control->setFont(kDialogFont);
    }
    ListBox1.setFont(kListFont);
}

void TfrmDataProviders::FormCreate() {
    MVPrepareForm(*this);
    // Centred on the screen, at the size the preparation left.
    const platform::ScreenSize screen = platform::systemInfo().primaryScreen();
    setBounds((screen.width - width()) / 2, (screen.height - height()) / 2, width(), height());
}

void TfrmDataProviders::FormActivate() {
    FillList(CurrentDefault());
}

UString TfrmDataProviders::CurrentDefault() const {
    return fileNamePart(MVReadFromRegistry(u"DataProvider", IniTextPosision));
}

void TfrmDataProviders::FillList(const UString& name) {
    std::vector<UString> names;
    try {
        for (const platform::FolderEntry& entry : platform::fileSystem().listFolder(MVDataLinksFolder(), u"*.udl")) {
            names.push_back(entry.name);
        }
    } catch (const platform::Error&) {
        // The dialog reports no file failure: a folder it may not list shows as empty.
    }
    ListBox1.setItems(names);
    if (name.empty()) return;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (platform::sameText(names[i], name)) {
            ListBox1.setItemIndex(static_cast<int>(i));
            return;
        }
    }
}

void TfrmDataProviders::ListBox1DrawItem(ui::ListBox&, ui::ListItemDrawing& item) {
    // The default is read for every entry drawn, so a change made elsewhere shows at the next drawing.
    if (platform::sameText(item.text, CurrentDefault())) item.textColor = kDefaultEntryColor;
    item.backgroundColor = item.selected ? ui::colors::Silver : ui::colors::White;
}

bool TfrmDataProviders::HasSelection() {
    if (ListBox1.itemIndex() >= 0) return true;
    MVShowInfo(u"Välj en DataProvider först!");
    return false;
}

UString TfrmDataProviders::SelectedName() const {
    return ListBox1.items().at(static_cast<std::size_t>(ListBox1.itemIndex()));
}

void TfrmDataProviders::openInEditor(const UString& path) {
    // The data-link editor is a program of its own; the dialog neither waits for it nor hears how it went.
    platform::shell().shellExecute(u"open", path, u"", MVDataLinksFolder(), platform::ShowCommand::ShowNormal);
}

void TfrmDataProviders::BitBtn1Click() {
    if (!HasSelection()) return;
    // The choice holds for this start only; the next preparation resolves the file afresh.
    MVConnectionString().clear();
    modalResult = ui::ModalResult::Ok;
}

void TfrmDataProviders::BitBtn3Click() {
    if (!HasSelection()) return;
    MVWriteToRegistry(u"DataProvider", IniTextPosision, SelectedName());
    // Redrawn at once, so that the new default turns green.
    ListBox1.invalidate();
}

void TfrmDataProviders::BitBtn4Click() {
    UString name;
    if (!ui::inputQuery(u"Ny DataProvider", u"DataProviderns namn:", name)) return;
    platform::FileSystem& files = platform::fileSystem();
    const UString folder = MVDataLinksFolder();
    if (!files.directoryExists(folder)) files.createFolders(folder);
    const UString file = folder + name + u".udl";
    // A name that is taken opens the file that has it: creating never truncates, so an existing data link keeps
    // its contents and the user edits it instead of losing it.
    files.createEmptyFile(file);
    openInEditor(file);
    FillList(name + u".udl");
}

void TfrmDataProviders::BitBtn5Click() {
    if (!HasSelection()) return;
    openInEditor(MVDataLinksFolder() + SelectedName());
}

void TfrmDataProviders::ListBox1DblClick() {
    BitBtn5Click();
}

void TfrmDataProviders::BitBtn6Click() {
    if (!HasSelection()) return;
    const UString name = SelectedName();
    if (MVAskYesNo(u"Radera DataProvider-filen " + name) != ui::ModalResult::Yes) return;
    platform::fileSystem().deleteFile(MVDataLinksFolder() + name);
    FillList(UString());
}

TfrmDataProviders* shownDataProvidersDialog() {
    return shownDialog();
}

ShownDataProvidersDialog::ShownDataProvidersDialog(TfrmDataProviders& dialog) : previous_(shownDialog()) {
    shownDialog() = &dialog;
}

ShownDataProvidersDialog::~ShownDataProvidersDialog() {
    shownDialog() = previous_;
}

}  // namespace toolbox
