// The DataProviders dialog: the data-link files of the data-links folder, the current default for one connection in
// green, and buttons to add, edit (in the system's data-link editor, started through the shell), make default,
// and delete files. MVChooseDataProvider shows it modally; after OK the caller reads the selected entry.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Form.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Panel.h"

namespace toolbox {

using platform::UString;

class TfrmDataProviders : public ui::Form {
public:
    TfrmDataProviders();
    ~TfrmDataProviders() override;

    // The setting in section DataProvider that the dialog works on ("DefaultDataProvider" or "KalvexDataProvider"),
    // set by the caller before the dialog is shown.
    UString IniTextPosision;

    ui::GroupBox GroupBox1;
    ui::BitBtn BitBtn4;  // "Lägg till..."
    ui::BitBtn BitBtn5;  // "Redigera..."
    ui::BitBtn BitBtn3;  // "Välj som standard"
    ui::BitBtn BitBtn6;  // "Radera"
    ui::Label Label1;
    ui::ListBox ListBox1;
    ui::Panel Panel1;    // the bottom panel
    ui::BitBtn BitBtn1;  // "OK"
    ui::BitBtn BitBtn2;  // "Avbryt"

    void FormCreate();
    void FormActivate();
    void ListBox1DrawItem(ui::ListBox& sender, ui::ListItemDrawing& item);
    void ListBox1DblClick();
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();

    // Fills the list with the data-link files of the data-links folder, in the file system's order, and selects
    // the entry equal to `name` without regard to letter case (nothing when there is none or `name` is empty).
    void FillList(const UString& name);
    // The file-name part of the stored setting IniTextPosision, read afresh on every call.
    UString CurrentDefault() const;

private:
    void layOutComponents();
    // True when an entry is selected; otherwise tells the user to choose one first.
    bool HasSelection();
    UString SelectedName() const;
    void openInEditor(const UString& path);
};

// The dialog MVChooseDataProvider is showing, nullptr when none. Code that runs inside its modal loop (a test
// acting as the user) reaches it here.
TfrmDataProviders* shownDataProvidersDialog();

// Makes `dialog` the shown one while it lives.
class ShownDataProvidersDialog {
public:
    explicit ShownDataProvidersDialog(TfrmDataProviders& dialog);
    ~ShownDataProvidersDialog();
    ShownDataProvidersDialog(const ShownDataProvidersDialog&) = delete;
    ShownDataProvidersDialog& operator=(const ShownDataProvidersDialog&) = delete;

private:
    TfrmDataProviders* previous_;
};

}  // namespace toolbox
