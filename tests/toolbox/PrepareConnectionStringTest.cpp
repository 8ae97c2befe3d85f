// The record database's connection string made ready for the floater: the DataProvider file found (as named, in the
// data-links folder, as the only file there, or by the user's choice), and the credentials completed unless the
// file asks for Windows authentication.
#include <algorithm>

#include "platform/data/Connection.h"
#include "platform/data/DataProviderConnection.h"
#include "tests/toolbox/DataLinkFixture.h"
#include "tests/toolbox/ScriptedRegistry.h"
#include "toolbox/Connections.h"
#include "toolbox/MaskedConnectionString.h"
#include "toolbox/ToolboxPaths.h"

namespace toolbox::testing {
namespace {

const UString kMissingFileAdvice =
    u"\"!\rKontrollera att filen finns i den aktuella katalogen och försök igen!\r\rVälj databasanslutning i nästa "
    u"dialog";

class PrepareConnectionStringTest : public DataLinkTest {
protected:
    // The record database named by the setting, through a file in the data-links folder.
    void useDataLink(const UString& connectionString) {
        writeDataLink(dataLinks() + u"Tessel.udl", connectionString);
        storeSetting(u"DefaultDataProvider", u"Tessel.udl");
        initPaths();
    }
};

TEST_F(PrepareConnectionStringTest, AFileWithItsOwnCredentialsKeepsThemAndPersistsThem) {
    struct Case {
        UString file, prepared;
    };
    const Case cases[] = {
        {u"Provider=SQLOLEDB.1;Password=hemligt;User ID=tessel;Initial Catalog=TESSEL;Data Source=KLINIK\\SQL",
         u"Provider=SQLOLEDB.1;Password=hemligt;User ID=tessel;Initial Catalog=TESSEL;Data Source=KLINIK\\SQL;"
         u"Persist Security Info=True"},
        {u"Provider=SQLOLEDB.1;Password=hemligt;Persist Security Info=False;User ID=tessel;Initial Catalog=TESSEL;"
         u"Data Source=KLINIK\\SQL",
         u"Provider=SQLOLEDB.1;Password=hemligt;Persist Security Info=True;User ID=tessel;Initial Catalog=TESSEL;"
         u"Data Source=KLINIK\\SQL"},
        // Blanks around the values count as content: the user name is there.
        {u"Provider=SQLOLEDB.1;User ID= tessel ;Password= x ;Data Source=s",
         u"Provider=SQLOLEDB.1;User ID= tessel ;Password= x ;Data Source=s;Persist Security Info=True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.file));
        useDataLink(c.file);
        ASSERT_TRUE(MVPrepareConnectionString(u"", u""));
        EXPECT_EQ(MVConnectionString(), c.prepared);
    }
    EXPECT_EQ(MVDBConnection(), (TDBConnection{u"", u"s", u" tessel ", u" x ", u""}));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(PrepareConnectionStringTest, WindowsAuthenticationInAnyLetterCaseLeavesTheStringAlone) {
    for (const UString& file :
         {UString(u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=TESSEL;"
                  u"Data Source=KLINIK\\SQL"),
          UString(u"Provider=SQLNCLI11.1;integrated security=sspi;Initial Catalog=TESSEL;Data Source=KLINIK\\SQL")}) {
        SCOPED_TRACE(platform::toUtf8(file));
        useDataLink(file);
        ASSERT_TRUE(MVPrepareConnectionString(u"", u""));
        EXPECT_EQ(MVConnectionString(), file);
        EXPECT_EQ(MVDBConnection(), (TDBConnection{u"TESSEL", u"KLINIK\\SQL", u"", u"", u""}));
    }
}

TEST_F(PrepareConnectionStringTest, MissingCredentialsComeFromTheUserTable) {
    UserTableDatabase database;
    database.createUserTable({{cipher.EncryptString(u"tessel_app"), cipher.EncryptString(u"Hem;ligt")}});
    useDataLink(u"Provider=MSDASQL.1;Persist Security Info=False;User ID=;Initial Catalog=TESSEL;Data Source=" +
                UString(UserTableDatabase::kSource));
    ASSERT_TRUE(MVPrepareConnectionString(u"", u""));
    // The password holds a ";" and is quoted, so that it stays one value.
    EXPECT_EQ(MVConnectionString(),
              u"Provider=MSDASQL.1;Persist Security Info=True;User ID=tessel_app;"
              u"Initial Catalog=TESSEL;Data Source=KalvexTesselTest;Password=\"Hem;ligt\"");
    EXPECT_EQ(MVDBConnection(), (TDBConnection{u"TESSEL", u"KalvexTesselTest", u"tessel_app", u"Hem;ligt", u""}));
    EXPECT_TRUE(boxes().empty());

    // The floater's record connection opens with it.
    data::Connection Database1;
    EXPECT_NO_THROW(data::openDataProvider(Database1, MVConnectionString()));
    EXPECT_TRUE(Database1.connected());
}

// Credentials from the user table are texts, never keys: whatever they hold, each lands in its own pair, the
// other keys keep their values, and the shown form of the string hides the password.
TEST_F(PrepareConnectionStringTest, UserTableCredentialsThatLookLikeKeysStayValues) {
    struct Case {
        UString user, password;
    };
    const Case cases[] = {
        {u"a;Password=", u"hemligt"},
        {u"klinikPassword=", u"hemligt"},
        {u"'quoted", u"hemligt"},
        {u"tessel", u"x;Data Source=elsewhere"},
        {u"x;Integrated Security=SSPI", u"\"pw\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.user + u" / " + c.password));
        UserTableDatabase database;
        database.createUserTable({{cipher.EncryptString(c.user), cipher.EncryptString(c.password)}});
        useDataLink(u"Provider=MSDASQL.1;Persist Security Info=False;User ID=;Initial Catalog=TESSEL;Data Source=" +
                    UString(UserTableDatabase::kSource));
        ASSERT_TRUE(MVPrepareConnectionString(u"", u""));
        TDBConnection parts;
        readConnectionParts(MVConnectionString(), parts);
        EXPECT_EQ(parts, (TDBConnection{u"TESSEL", UserTableDatabase::kSource, c.user, c.password, u""}));
        EXPECT_EQ(MVDBConnection(), parts);
        EXPECT_FALSE(asksForWindowsAuthentication(MVConnectionString()));
        EXPECT_EQ(maskedConnectionString(MVConnectionString()).find(c.password), UString::npos)
            << platform::toUtf8(maskedConnectionString(MVConnectionString()));
        // Prepared again (as after waking up), the string stays as it is.
        const UString prepared = MVConnectionString();
        ASSERT_TRUE(MVPrepareConnectionString(u"", u""));
        EXPECT_EQ(MVConnectionString(), prepared);
        // The data layer reads the same pairs: it reaches the data source the file names.
        data::Connection Database1;
        EXPECT_NO_THROW(data::openDataProvider(Database1, MVConnectionString()));
        EXPECT_TRUE(Database1.connected());
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(PrepareConnectionStringTest, AnUnusableUserTableGivesTheFallbackCredentialsSilently) {
    struct Case {
        const char* what;
        UString file, prepared;
    };
    const Case cases[] = {
        {"a user name and an empty password",
         u"Provider=SQLOLEDB.1;Initial Catalog=TESSEL;Data Source=NOSERVER;User ID=tessel;Password=",
         u"Provider=SQLOLEDB.1;Initial Catalog=TESSEL;Data Source=NOSERVER;User ID=kvaddo;Password=zulk;"
         u"Persist Security Info=True"},
        {"a password of blanks", u"Provider=SQLOLEDB.1;Data Source=NOSERVER;User ID=tessel;Password=  ",
         u"Provider=SQLOLEDB.1;Data Source=NOSERVER;User ID=kvaddo;Password=zulk;Persist Security Info=True"},
        // Keys in another letter case are not the keys: the file's own stay, the found ones are added.
        {"keys in lower case",
         u"Provider=SQLOLEDB.1;user id=tessel;password=hemligt;Initial Catalog=TESSEL;Data Source=NOSERVER",
         u"Provider=SQLOLEDB.1;user id=tessel;password=hemligt;Initial Catalog=TESSEL;Data Source=NOSERVER;"
         u"Persist Security Info=True;User ID=kvaddo;Password=zulk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useDataLink(c.file);
        ASSERT_TRUE(MVPrepareConnectionString(u"", u""));
        EXPECT_EQ(MVConnectionString(), c.prepared);
        EXPECT_EQ(MVDBConnection().Username, u"kvaddo");
        EXPECT_EQ(MVDBConnection().Password, u"zulk");
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(PrepareConnectionStringTest, AStringAlreadyPreparedIsNotReadAgain) {
    useDataLink(u"Provider=SQLOLEDB.1;User ID=tessel;Password=pw;Data Source=s");
    MVConnectionString() = u"provider=SQLOLEDB.1;User ID=other;Password=pw2;Data Source=t";
    ASSERT_TRUE(MVPrepareConnectionString(u"", u""));
    EXPECT_EQ(MVConnectionString(),
              u"provider=SQLOLEDB.1;User ID=other;Password=pw2;Data Source=t;"
              u"Persist Security Info=True");
}

TEST_F(PrepareConnectionStringTest, ABareNameIsFoundInTheDataLinksFolder) {
    writeDataLink(dataLinks() + u"Tessel.udl", u"Provider=SQLOLEDB.1;User ID=u;Password=p;Data Source=s");
    initPaths();
    MVDataProviderFile() = u"Tessel.udl";
    MVConnectionString().clear();
    ASSERT_TRUE(MVPrepareConnectionString(u"", u""));
    EXPECT_EQ(MVDataProviderFile(), dataLinks() + u"Tessel.udl");
    EXPECT_EQ(MVConnectionString(),
              u"Provider=SQLOLEDB.1;User ID=u;Password=p;Data Source=s;Persist Security Info=True");
}

TEST_F(PrepareConnectionStringTest, WithoutASettingTheOnlyDataLinkFileIsUsedAndStored) {
    const UString only = writeDataLink(dataLinks() + u"Enda.udl", u"Provider=SQLOLEDB.1;User ID=u;Password=p");
    writeBytes(dataLinks() + u"readme.txt", "not a data link");
    initPaths();
    ASSERT_EQ(MVDataProviderFile(), dataLinks() + u"ERROR");
    ASSERT_TRUE(MVPrepareConnectionString(u"", u""));
    EXPECT_EQ(MVDataProviderFile(), only);
    EXPECT_EQ(storedSetting(u"DefaultDataProvider"), only) << "stored with its full path";
    EXPECT_EQ(MVConnectionString(), u"Provider=SQLOLEDB.1;User ID=u;Password=p;Persist Security Info=True");
    EXPECT_TRUE(boxes().empty()) << "no question when there is only one file";
}

TEST_F(PrepareConnectionStringTest, WithoutASettingAndSeveralFilesTheUserChooses) {
    writeDataLink(dataLinks() + u"Klinik.udl", u"Provider=SQLOLEDB.1;User ID=klinik;Password=p");
    writeDataLink(dataLinks() + u"Test.udl", u"Provider=SQLOLEDB.1;User ID=test;Password=p");
    initPaths();
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    whenDialogShows([](TfrmDataProviders& dialog) {
        EXPECT_EQ(dialog.IniTextPosision, u"DefaultDataProvider");
        ASSERT_EQ(dialog.ListBox1.count(), 2);
        EXPECT_EQ(dialog.ListBox1.itemIndex(), -1) << "no default is stored";
        const auto& items = dialog.ListBox1.items();
        dialog.ListBox1.selectByUser(
            static_cast<int>(std::find(items.begin(), items.end(), u"Test.udl") - items.begin()));
        dialog.BitBtn1.click();
    });
    ASSERT_TRUE(MVPrepareConnectionString(u"", u""));

    EXPECT_EQ(dialogsShown, 1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text,
              u"Kunde inte hitta den angivna DataProvider-filen \"" + dataLinks() + u"ERROR" + kMissingFileAdvice);
    EXPECT_EQ(MVDataProviderFile(), dataLinks() + u"Test.udl");
    EXPECT_EQ(MVConnectionString(), u"Provider=SQLOLEDB.1;User ID=test;Password=p;Persist Security Info=True");
    EXPECT_EQ(storedSetting(u"DefaultDataProvider"), u"ERROR") << "a choice with OK alone is not stored";
}

TEST_F(PrepareConnectionStringTest, CancellingTheChoiceLeavesOnlyTheProviderKeyAndTheFallback) {
    writeDataLink(dataLinks() + u"Klinik.udl", u"Provider=SQLOLEDB.1;User ID=klinik;Password=p");
    writeDataLink(dataLinks() + u"Test.udl", u"Provider=SQLOLEDB.1;User ID=test;Password=p");
    initPaths();
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    whenDialogShows([](TfrmDataProviders& dialog) { dialog.BitBtn2.click(); });
    ASSERT_TRUE(MVPrepareConnectionString(u"", u""));
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(MVDataProviderFile(), dataLinks() + u"ERROR");
    EXPECT_EQ(MVConnectionString(), u"Provider=;Persist Security Info=True;User ID=kvaddo;Password=zulk");
}

TEST_F(PrepareConnectionStringTest, AFileWithoutAProviderLineGetsTheFallback) {
    writeBytes(dataLinks() + u"Tom.udl", platform::toCp1252(u"[odbc]\r\nProvider=SQLOLEDB.1\r\n"));
    storeSetting(u"DefaultDataProvider", u"Tom.udl");
    initPaths();
    ASSERT_TRUE(MVPrepareConnectionString(u"", u""));
    EXPECT_EQ(MVConnectionString(), u"Provider=;Persist Security Info=True;User ID=kvaddo;Password=zulk");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(PrepareConnectionStringTest, AnyOtherFailureIsShownAndAnswersFalse) {
    // Storing the one file found needs the machine-wide key, whose security descriptor cannot be made here.
    writeDataLink(dataLinks() + u"Enda.udl", u"Provider=SQLOLEDB.1;User ID=u;Password=p");
    initPaths();
    toolbox_test::ScriptedRegistry scripted{memory.registry};
    scripted.descriptorFails = true;
    const platform::ServicesScope scope{platform::Services{&memory.desktop, &scripted, &memory.shell,
                                                           &memory.fileSystem, &memory.systemInfo, &memory.widgetset}};
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    EXPECT_FALSE(MVPrepareConnectionString(u"", u""));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text,
              u"Det gick inte att hämta användarnamn och lösenord till databasen!\r\r"
              u"Unable to initialize security descriptor. Windows error=8");
}

}  // namespace
}  // namespace toolbox::testing
