// The dental system's connection, filled into the floater's three fields: from the setting KalvexDataProvider, or
// from the user's choice when the file named is missing, with the file's own credentials as they stand.
#include "tests/toolbox/DataLinkFixture.h"
#include "toolbox/Connections.h"

namespace toolbox::testing {
namespace {

const UString kMissingFileAdvice =
    u"\"!\rKontrollera att filen finns i den aktuella katalogen och försök igen!\r\rVälj databasanslutning i nästa "
    u"dialog";

// The floater's fields, as it holds them.
struct FloaterFields {
    UString KalvexGlobUDL = u"left over";
    UString KalvexGlobConnectionString = u"left over";
    TDBConnection KalvexDBConnection;
    void open() { MVOpenKalvexDataProvider(KalvexGlobUDL, KalvexGlobConnectionString, KalvexDBConnection); }
};

class KalvexDataProviderTest : public DataLinkTest {};

TEST_F(KalvexDataProviderTest, TheSettingsFileGivesTheStringWithItsOwnCredentials) {
    writeDataLink(dataLinks() + u"T4.udl",
                  u"Provider=SQLOLEDB.1;Password=t4pw;User ID=t4;Initial Catalog=T4;Data Source=KLINIK\\T4");
    storeSetting(u"KalvexDataProvider", u"T4.udl");
    initPaths();
    FloaterFields floater;
    floater.open();
    EXPECT_EQ(floater.KalvexGlobUDL, dataLinks() + u"T4.udl");
    EXPECT_EQ(floater.KalvexGlobConnectionString,
              u"Provider=SQLOLEDB.1;Password=t4pw;User ID=t4;Initial Catalog=T4;Data Source=KLINIK\\T4;"
              u"Persist Security Info=True");
    EXPECT_EQ(floater.KalvexDBConnection, (TDBConnection{u"T4", u"KLINIK\\T4", u"t4", u"t4pw", u""}));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(KalvexDataProviderTest, NoCredentialsAreLookedUpForTheDentalSystem) {
    const UString windows = u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=T4;Data Source=s";
    const UString noUser = u"Provider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=T4;Data Source=s";
    const UString full = native(root.path() / "Elsewhere" / "T4.udl");
    writeDataLink(full, windows);
    writeDataLink(dataLinks() + u"T4.udl", noUser);
    FloaterFields floater;

    storeSetting(u"KalvexDataProvider", full);
    initPaths();
    floater.open();
    EXPECT_EQ(floater.KalvexGlobUDL, full);
    EXPECT_EQ(floater.KalvexGlobConnectionString, windows + u";Persist Security Info=True");

    storeSetting(u"KalvexDataProvider", u"T4.udl");
    floater.open();
    EXPECT_EQ(floater.KalvexGlobConnectionString,
              u"Provider=SQLOLEDB.1;Persist Security Info=True;Initial Catalog=T4;Data Source=s");
    EXPECT_EQ(floater.KalvexDBConnection.Username, u"");
    EXPECT_EQ(floater.KalvexDBConnection.Password, u"");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(KalvexDataProviderTest, AMissingFileIsReportedAndTheUserChoosesAnother) {
    writeDataLink(dataLinks() + u"T4.udl", u"Provider=SQLOLEDB.1;User ID=t4;Password=p;Data Source=s");
    writeDataLink(dataLinks() + u"Tessel.udl", u"Provider=SQLOLEDB.1;User ID=tessel;Password=p;Data Source=s");
    storeSetting(u"KalvexDataProvider", u"Gammal.udl");
    initPaths();
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    whenDialogShows([](TfrmDataProviders& dialog) {
        EXPECT_EQ(dialog.IniTextPosision, u"KalvexDataProvider");
        const auto& items = dialog.ListBox1.items();
        dialog.ListBox1.selectByUser(
            static_cast<int>(std::find(items.begin(), items.end(), u"T4.udl") - items.begin()));
        dialog.BitBtn1.click();
    });
    FloaterFields floater;
    floater.open();
    EXPECT_EQ(dialogsShown, 1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, u"Kunde inte hitta den angivna KalvexDataProvider-filen \"" + dataLinks() +
                                   u"Gammal.udl" + kMissingFileAdvice);
    EXPECT_EQ(floater.KalvexGlobUDL, dataLinks() + u"T4.udl");
    EXPECT_EQ(floater.KalvexGlobConnectionString,
              u"Provider=SQLOLEDB.1;User ID=t4;Password=p;Data Source=s;Persist Security Info=True");
    EXPECT_EQ(floater.KalvexDBConnection.Username, u"t4");
}

TEST_F(KalvexDataProviderTest, CancellingTheChoiceFallsBackOnTheRecordDatabasesFileName) {
    // The record database's file lives elsewhere; its name is looked for in the data-links folder.
    const UString record = native(root.path() / "Elsewhere" / "Tessel.udl");
    writeDataLink(record, u"Provider=SQLOLEDB.1;User ID=elsewhere;Password=p");
    writeDataLink(dataLinks() + u"Tessel.udl", u"Provider=SQLOLEDB.1;User ID=tessel;Password=p;Data Source=s");
    storeSetting(u"DefaultDataProvider", record);
    initPaths();
    FloaterFields floater;

    for (const auto& close : std::vector<std::function<void(TfrmDataProviders&)>>{
             [](TfrmDataProviders& dialog) { dialog.BitBtn2.click(); },
             [](TfrmDataProviders& dialog) { dialog.close(); },
             // OK without a selection only tells the user to choose, then the dialog is closed.
             [this](TfrmDataProviders& dialog) {
                 memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
                 dialog.ListBox1.setItemIndex(-1);
                 dialog.BitBtn1.click();
                 EXPECT_EQ(dialog.modalResult, ui::ModalResult::None);
                 dialog.close();
             }}) {
        memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
        whenDialogShows(close);
        floater.open();
        EXPECT_EQ(floater.KalvexGlobUDL, dataLinks() + u"Tessel.udl");
        EXPECT_EQ(floater.KalvexGlobConnectionString,
                  u"Provider=SQLOLEDB.1;User ID=tessel;Password=p;Data Source=s;Persist Security Info=True");
    }
    EXPECT_EQ(dialogsShown, 3);
    EXPECT_EQ(MVConnectionString(), u"Provider=SQLOLEDB.1;User ID=elsewhere;Password=p")
        << "a cancelled choice keeps the record database's string";
}

TEST_F(KalvexDataProviderTest, AChosenFileWithoutAProviderLineGivesJustTheProviderKey) {
    writeBytes(dataLinks() + u"Tom.udl", "");
    initPaths();
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    whenDialogShows([](TfrmDataProviders& dialog) {
        dialog.ListBox1.selectByUser(0);
        dialog.BitBtn1.click();
    });
    FloaterFields floater;
    floater.open();
    EXPECT_EQ(floater.KalvexGlobUDL, dataLinks() + u"Tom.udl");
    EXPECT_EQ(floater.KalvexGlobConnectionString, u"Provider=;Persist Security Info=True");
    EXPECT_EQ(floater.KalvexDBConnection, TDBConnection{});
}

}  // namespace
}  // namespace toolbox::testing
