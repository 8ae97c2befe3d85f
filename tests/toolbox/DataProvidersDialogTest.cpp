// The DataProviders dialog: its list of the data-links folder with the default in green, and what each button does
// to the files, the stored setting and the record database's connection string.
#include <algorithm>
#include <memory>

#include "platform/ui/Application.h"
#include "tests/toolbox/DataLinkFixture.h"
#include "toolbox/Connections.h"

namespace toolbox::testing {
namespace {

constexpr ui::Color kGreen = ui::rgb(0, 128, 0);

class DataProvidersDialogTest : public DataLinkTest {
protected:
    DataProvidersDialogTest() { initPaths(); }

    // The dialog as MVChooseDataProvider makes it, shown without a modal loop so that the test can act on it.
    std::unique_ptr<TfrmDataProviders> open(const UString& setting = u"DefaultDataProvider") {
        auto dialog = std::make_unique<TfrmDataProviders>();
        dialog->create();
        dialog->IniTextPosision = setting;
        dialog->show();
        return dialog;
    }
    void putFiles(std::initializer_list<const char16_t*> names) {
        for (const char16_t* name : names) {
            writeDataLink(dataLinks() + name, u"Provider=SQLOLEDB.1;Data Source=" + UString(name));
        }
    }
    static int indexOf(TfrmDataProviders& dialog, const UString& name) {
        const auto& items = dialog.ListBox1.items();
        const auto found = std::find(items.begin(), items.end(), name);
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    }
    static std::vector<UString> greenEntries(TfrmDataProviders& dialog) {
        std::vector<UString> green;
        for (int i = 0; i < dialog.ListBox1.count(); ++i) {
            if (dialog.ListBox1.drawingOf(i).textColor == kGreen) green.push_back(dialog.ListBox1.items()[i]);
        }
        return green;
    }
    static std::vector<UString> sortedItems(TfrmDataProviders& dialog) {
        std::vector<UString> items = dialog.ListBox1.items();
        std::sort(items.begin(), items.end());
        return items;
    }
    static void select(TfrmDataProviders& dialog, const UString& name) {
        const int index = indexOf(dialog, name);
        ASSERT_GE(index, 0) << platform::toUtf8(name);
        dialog.ListBox1.selectByUser(index);
    }
};

TEST_F(DataProvidersDialogTest, IsAFixedDialogCentredOnTheScreen) {
    auto dialog = open();
    EXPECT_EQ(dialog->caption(), u"DataProviders");
    EXPECT_EQ(dialog->className(), u"TfrmDataProviders");
    EXPECT_EQ(dialog->borderStyle(), ui::BorderStyle::Dialog);
    EXPECT_EQ(dialog->clientWidth(), 209);
    EXPECT_EQ(dialog->clientHeight(), 250);
    EXPECT_EQ(dialog->left(), (1920 - 209) / 2);
    EXPECT_EQ(dialog->top(), (1080 - 250) / 2);
    EXPECT_EQ(dialog->font(), (ui::Font{u"Tahoma", 11}));
    EXPECT_EQ(dialog->ListBox1.font(), (ui::Font{u"Tahoma", 13}));
    EXPECT_EQ(dialog->GroupBox1.caption(), u"DataProviders");
    EXPECT_EQ(dialog->Label1.caption(), u"Befintliga DataProviders");
    const std::pair<ui::BitBtn*, const char16_t*> buttons[] = {{&dialog->BitBtn4, u"Lägg till..."},
                                                               {&dialog->BitBtn5, u"Redigera..."},
                                                               {&dialog->BitBtn3, u"Välj som standard"},
                                                               {&dialog->BitBtn6, u"Radera"},
                                                               {&dialog->BitBtn1, u"OK"},
                                                               {&dialog->BitBtn2, u"Avbryt"}};
    for (const auto& [button, caption] : buttons) EXPECT_EQ(button->caption(), caption);
    EXPECT_TRUE(dialog->BitBtn1.isDefault);
    EXPECT_TRUE(dialog->BitBtn2.isCancel);
    // The action buttons in two rows above the list, OK and Avbryt in the bottom panel.
    EXPECT_EQ(dialog->BitBtn4.top(), dialog->BitBtn5.top());
    EXPECT_EQ(dialog->BitBtn3.top(), dialog->BitBtn6.top());
    EXPECT_LT(dialog->BitBtn4.top(), dialog->BitBtn3.top());
    EXPECT_LT(dialog->BitBtn3.top() + dialog->BitBtn3.height(), dialog->ListBox1.top());
    EXPECT_EQ(dialog->BitBtn1.parent(), &dialog->Panel1);
    EXPECT_EQ(dialog->Panel1.top() + dialog->Panel1.height(), 250);
    EXPECT_EQ(dialog->GroupBox1.height(), dialog->Panel1.top());

    // Under another visual style the preparation widens it, and it is centred at that width.
    ASSERT_TRUE(ui::application().setStyle(u"Carbon"));
    auto styled = open();
    EXPECT_EQ(styled->clientWidth(), 219);
    EXPECT_EQ(styled->left(), (1920 - 219) / 2);
}

TEST_F(DataProvidersDialogTest, WithoutFilesEveryButtonThatNeedsOneAsksForAChoice) {
    for (const bool folderThere : {false, true}) {
        SCOPED_TRACE(folderThere ? "empty folder" : "no folder");
        if (folderThere) std::filesystem::create_directories(platform::toUtf8(dataLinks()));
        MVConnectionString() = u"Provider=SQLOLEDB.1;Data Source=kept";
        auto dialog = open();
        EXPECT_EQ(dialog->ListBox1.count(), 0);
        const std::pair<const char*, std::function<void()>> actions[] = {
            {"OK", [&] { dialog->BitBtn1.click(); }},
            {"Välj som standard", [&] { dialog->BitBtn3.click(); }},
            {"Redigera...", [&] { dialog->BitBtn5.click(); }},
            {"Radera", [&] { dialog->BitBtn6.click(); }},
            {"a double click", [&] { dialog->ListBox1.dblClick(); }},
        };
        for (const auto& [what, act] : actions) {
            SCOPED_TRACE(what);
            const std::size_t before = boxes().size();
            memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
            act();
            ASSERT_EQ(boxes().size(), before + 1);
            EXPECT_EQ(boxes().back().text, u"Välj en DataProvider först!");
            EXPECT_EQ(boxes().back().type, ui::DialogType::Information);
        }
        // Nothing else happened.
        EXPECT_EQ(dialog->modalResult, ui::ModalResult::None);
        EXPECT_TRUE(memory.shell.calls.empty());
        EXPECT_EQ(storedSetting(u"DefaultDataProvider"), u"ERROR");
        EXPECT_EQ(MVConnectionString(), u"Provider=SQLOLEDB.1;Data Source=kept");
    }
}

TEST_F(DataProvidersDialogTest, TheDefaultIsSelectedAndDrawnInGreen) {
    putFiles({u"Klinik.udl", u"Tessel.udl", u"Test.udl"});
    writeBytes(dataLinks() + u"readme.txt", "x");
    storeSetting(u"DefaultDataProvider", u"Tessel.udl");
    auto dialog = open();
    EXPECT_EQ(sortedItems(*dialog), (std::vector<UString>{u"Klinik.udl", u"Tessel.udl", u"Test.udl"}));
    EXPECT_EQ(dialog->ListBox1.itemIndex(), indexOf(*dialog, u"Tessel.udl"));

    struct Look {
        ui::Color text, background;
    };
    const auto look = [&](const UString& name) {
        const ui::ListItemDrawing drawing = dialog->ListBox1.drawingOf(indexOf(*dialog, name));
        return Look{drawing.textColor, drawing.backgroundColor};
    };
    EXPECT_EQ(look(u"Tessel.udl").text, kGreen);
    EXPECT_EQ(look(u"Tessel.udl").background, ui::colors::Silver);
    EXPECT_EQ(look(u"Klinik.udl").text, ui::colors::Black);
    EXPECT_EQ(look(u"Klinik.udl").background, ui::colors::White);

    // Another entry selected: the default stays green on white, the selection is the list's highlight text on
    // silver.
    select(*dialog, u"Test.udl");
    EXPECT_EQ(look(u"Tessel.udl").text, kGreen);
    EXPECT_EQ(look(u"Tessel.udl").background, ui::colors::White);
    EXPECT_EQ(look(u"Test.udl").text, ui::colors::White);
    EXPECT_EQ(look(u"Test.udl").background, ui::colors::Silver);

    // The setting is read at every drawing: a change made elsewhere shows at once.
    storeSetting(u"DefaultDataProvider", u"Klinik.udl");
    EXPECT_EQ(greenEntries(*dialog), std::vector<UString>{u"Klinik.udl"});
}

TEST_F(DataProvidersDialogTest, TheStoredDefaultMatchesWithoutRegardToCaseOrFolder) {
    putFiles({u"tessel.udl", u"klinik.udl"});
    for (const UString& stored : {UString(u"TESSEL.UDL"), native(root.path() / "Elsewhere" / "Tessel.udl")}) {
        SCOPED_TRACE(platform::toUtf8(stored));
        storeSetting(u"DefaultDataProvider", stored);
        auto dialog = open();
        EXPECT_EQ(dialog->ListBox1.itemIndex(), indexOf(*dialog, u"tessel.udl"));
        EXPECT_EQ(greenEntries(*dialog), std::vector<UString>{u"tessel.udl"});
    }
}

TEST_F(DataProvidersDialogTest, ChoosingTheDefaultStoresTheBareNameAndTurnsItGreen) {
    putFiles({u"Klinik.udl", u"Tessel.udl"});
    storeSetting(u"DefaultDataProvider", u"Tessel.udl");
    auto dialog = open(u"KalvexDataProvider");
    EXPECT_EQ(dialog->ListBox1.itemIndex(), -1) << "nothing is stored for the dental system yet";
    select(*dialog, u"Klinik.udl");
    dialog->BitBtn3.click();

    EXPECT_EQ(storedSetting(u"KalvexDataProvider"), u"Klinik.udl");
    EXPECT_EQ(storedSetting(u"DefaultDataProvider"), u"Tessel.udl") << "only the dialog's own setting changes";
    EXPECT_EQ(greenEntries(*dialog), std::vector<UString>{u"Klinik.udl"});
    EXPECT_EQ(dialog->ListBox1.itemIndex(), indexOf(*dialog, u"Klinik.udl"));
    EXPECT_TRUE(dialog->visible());
    EXPECT_EQ(dialog->modalResult, ui::ModalResult::None);
    EXPECT_TRUE(boxes().empty());

    auto reopened = open(u"KalvexDataProvider");
    EXPECT_EQ(reopened->ListBox1.itemIndex(), indexOf(*reopened, u"Klinik.udl"));
}

TEST_F(DataProvidersDialogTest, OkReturnsTheChoiceForThisStartOnly) {
    putFiles({u"Klinik.udl", u"Tessel.udl"});
    storeSetting(u"DefaultDataProvider", u"Tessel.udl");
    MVConnectionString() = u"Provider=SQLOLEDB.1;Data Source=Tessel.udl";
    whenDialogShows([](TfrmDataProviders& dialog) {
        select(dialog, u"Klinik.udl");
        dialog.BitBtn1.click();
    });
    EXPECT_EQ(MVChooseDataProvider(u"DefaultDataProvider"), u"Klinik.udl");
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(storedSetting(u"DefaultDataProvider"), u"Tessel.udl");
    EXPECT_EQ(MVConnectionString(), u"") << "emptied, so that the next preparation reads the chosen file";
    EXPECT_EQ(shownDataProvidersDialog(), nullptr);
}

TEST_F(DataProvidersDialogTest, DeletingAsksFirstAndOnYesRemovesTheFile) {
    putFiles({u"Klinik.udl", u"Tessel.udl"});
    storeSetting(u"DefaultDataProvider", u"Tessel.udl");
    auto dialog = open();

    memory.widgetset.answerNextDialog(ui::ModalResult::No);
    dialog->BitBtn6.click();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, u"Radera DataProvider-filen Tessel.udl");
    EXPECT_EQ(boxes()[0].type, ui::DialogType::Confirmation);
    EXPECT_TRUE(std::filesystem::exists(platform::toUtf8(dataLinks() + u"Tessel.udl")));
    EXPECT_EQ(dialog->ListBox1.count(), 2);
    EXPECT_EQ(dialog->ListBox1.itemIndex(), indexOf(*dialog, u"Tessel.udl"));

    memory.widgetset.answerNextDialog(ui::ModalResult::Yes);
    dialog->BitBtn6.click();
    EXPECT_FALSE(std::filesystem::exists(platform::toUtf8(dataLinks() + u"Tessel.udl")));
    EXPECT_EQ(dialog->ListBox1.items(), std::vector<UString>{u"Klinik.udl"});
    EXPECT_EQ(dialog->ListBox1.itemIndex(), -1);
    EXPECT_TRUE(greenEntries(*dialog).empty());
    EXPECT_EQ(storedSetting(u"DefaultDataProvider"), u"Tessel.udl") << "the setting still names the deleted file";
}

TEST_F(DataProvidersDialogTest, AddingANewNameCreatesTheFileAndOpensItInTheEditor) {
    putFiles({u"Tessel.udl"});
    auto dialog = open();
    memory.widgetset.answerNextInput(u"Ny klinik");
    dialog->BitBtn4.click();

    ASSERT_EQ(memory.widgetset.inputQueries().size(), 1u);
    EXPECT_EQ(memory.widgetset.inputQueries()[0].caption, u"Ny DataProvider");
    EXPECT_EQ(memory.widgetset.inputQueries()[0].prompt, u"DataProviderns namn:");
    EXPECT_EQ(memory.widgetset.inputQueries()[0].initialValue, u"");
    const UString created = dataLinks() + u"Ny klinik.udl";
    EXPECT_TRUE(std::filesystem::exists(platform::toUtf8(created)));
    EXPECT_EQ(readBytes(created), "");
    ASSERT_EQ(memory.shell.calls.size(), 1u);
    EXPECT_EQ(memory.shell.calls[0].operation, u"open");
    EXPECT_EQ(memory.shell.calls[0].file, created);
    EXPECT_EQ(memory.shell.calls[0].parameters, u"");
    EXPECT_EQ(memory.shell.calls[0].directory, dataLinks());
    EXPECT_EQ(memory.shell.calls[0].show, platform::ShowCommand::ShowNormal);
    EXPECT_EQ(sortedItems(*dialog), (std::vector<UString>{u"Ny klinik.udl", u"Tessel.udl"}));
    EXPECT_EQ(dialog->ListBox1.itemIndex(), indexOf(*dialog, u"Ny klinik.udl"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(DataProvidersDialogTest, AddingMakesAMissingDataLinksFolderAndTakesAnEmptyName) {
    ASSERT_FALSE(std::filesystem::exists(platform::toUtf8(dataLinks())));
    auto dialog = open();
    memory.widgetset.answerNextInput(u"");
    dialog->BitBtn4.click();
    EXPECT_TRUE(std::filesystem::exists(platform::toUtf8(dataLinks() + u".udl")));
    EXPECT_EQ(dialog->ListBox1.items(), std::vector<UString>{u".udl"});
    EXPECT_EQ(dialog->ListBox1.itemIndex(), 0);
}

TEST_F(DataProvidersDialogTest, AddingAnExistingNameKeepsItsContentsAndOpensIt) {
    putFiles({u"Tessel.udl", u"Klinik.udl"});
    const std::string contents = readBytes(dataLinks() + u"Tessel.udl");
    ASSERT_FALSE(contents.empty());
    auto dialog = open();
    memory.widgetset.answerNextInput(u"Tessel");
    dialog->BitBtn4.click();
    EXPECT_EQ(readBytes(dataLinks() + u"Tessel.udl"), contents);
    ASSERT_EQ(memory.shell.calls.size(), 1u);
    EXPECT_EQ(memory.shell.calls[0].file, dataLinks() + u"Tessel.udl");
    EXPECT_EQ(dialog->ListBox1.count(), 2);
    EXPECT_EQ(dialog->ListBox1.itemIndex(), indexOf(*dialog, u"Tessel.udl"));
}

TEST_F(DataProvidersDialogTest, CancellingTheNameAddsNothing) {
    putFiles({u"Tessel.udl"});
    auto dialog = open();
    memory.widgetset.answerNextInput(std::nullopt);
    dialog->BitBtn4.click();
    EXPECT_TRUE(memory.shell.calls.empty());
    EXPECT_EQ(dialog->ListBox1.items(), std::vector<UString>{u"Tessel.udl"});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(platform::toUtf8(dataLinks())),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(DataProvidersDialogTest, EditingOpensTheSelectedFileWithoutWaiting) {
    putFiles({u"Klinik.udl", u"Tessel.udl"});
    auto dialog = open();
    select(*dialog, u"Klinik.udl");
    dialog->BitBtn5.click();
    select(*dialog, u"Tessel.udl");
    dialog->ListBox1.dblClick();
    ASSERT_EQ(memory.shell.calls.size(), 2u);
    EXPECT_EQ(memory.shell.calls[0].file, dataLinks() + u"Klinik.udl");
    EXPECT_EQ(memory.shell.calls[1].file, dataLinks() + u"Tessel.udl");
    for (const auto& call : memory.shell.calls) {
        EXPECT_EQ(call.operation, u"open");
        EXPECT_EQ(call.directory, dataLinks());
        EXPECT_EQ(call.show, platform::ShowCommand::ShowNormal);
    }
    EXPECT_TRUE(dialog->visible());
}

TEST_F(DataProvidersDialogTest, AFolderThatCannotBeListedShowsAsEmpty) {
    putFiles({u"Tessel.udl"});
    memory.fileSystem.refusedListings.push_back(dataLinks());
    auto dialog = open();
    EXPECT_EQ(dialog->ListBox1.count(), 0);
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace toolbox::testing
