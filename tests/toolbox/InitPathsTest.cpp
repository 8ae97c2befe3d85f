// The start-up step that fixes the folders and finds the record database's DataProvider file: from the setting,
// from the data-links folder, from the command line, and what is read from files that are not as the editor
// writes them.
#include <filesystem>

#include "tests/support/ErrorOf.h"
#include "tests/toolbox/DataLinkFixture.h"
#include "toolbox/Connections.h"
#include "toolbox/ProgressLink.h"
#include "toolbox/RegistryStore.h"
#include "toolbox/ToolboxPaths.h"

namespace toolbox::testing {
namespace {

const UString kRecordString =
    u"Provider=MSDASQL.1;Persist Security Info=False;Initial Catalog=TESSEL;"
    u"Data Source=KalvexTessel";

class InitPathsTest : public DataLinkTest {};

TEST_F(InitPathsTest, FixesTheFoldersAndTheProgramKey) {
    ASSERT_FALSE(std::filesystem::exists(platform::toUtf8(suiteFolder())));
    initPaths();
    EXPECT_EQ(MVProgramFolder(), programFolder());
    EXPECT_EQ(MVDataLinksFolder(), dataLinks());
    EXPECT_EQ(MVSuiteFolder(), suiteFolder());
    EXPECT_TRUE(std::filesystem::is_directory(platform::toUtf8(suiteFolder())))
        << "the suite folder is made with its missing parents";
    EXPECT_NE(programKey().find(u"Kalvex_Floater"), UString::npos) << platform::toUtf8(programKey());
    EXPECT_EQ(progressAppLocatedPath(), u"");
}

TEST_F(InitPathsTest, AnUnreadableCurrentDirectoryStopsTheStartUp) {
    memory.fileSystem.current.clear();
    EXPECT_EQ(support::errorOf([&] { initPaths(); }), "Unable to get Current path");
}

TEST_F(InitPathsTest, SuiteFolderIsEmptyWhenItCannotBeHad) {
    memory.fileSystem.appData.reset();
    initPaths();
    EXPECT_EQ(MVSuiteFolder(), u"");

    // A file where the folder "Mervanta" should go.
    writeBytes(native(root.path() / "AppData" / "Mervanta"), "not a folder");
    memory.fileSystem.appData = native(root.path() / "AppData");
    initPaths();
    EXPECT_EQ(MVSuiteFolder(), u"");
}

TEST_F(InitPathsTest, TheSettingNamesTheRecordDatabasesFile) {
    const UString elsewhere = native(root.path() / "Elsewhere" / "Tessel.udl");
    writeDataLink(elsewhere, kRecordString + u";Extra=elsewhere");
    writeDataLink(dataLinks() + u"Tessel.udl", kRecordString + u";Extra=data links");
    writeDataLink(dataLinks() + u"Both.udl", kRecordString + u";Extra=data links");
    writeDataLink(programFolder() + u"Both.udl", kRecordString + u";Extra=program folder");

    struct Case {
        const char* what;
        std::optional<UString> setting;
        UString file, connectionString;
    };
    const Case cases[] = {
        {"no setting", std::nullopt, dataLinks() + u"ERROR", u""},
        {"a full path", elsewhere, elsewhere, kRecordString + u";Extra=elsewhere"},
        {"a bare name in the data-links folder", u"Tessel.udl", dataLinks() + u"Tessel.udl",
         kRecordString + u";Extra=data links"},
        // Found from the current directory, and read from there too, not from the Windows folder where the
        // profile reader looks for a name without a folder.
        {"a bare name in the program folder", u"Both.udl", u"Both.udl", kRecordString + u";Extra=program folder"},
        {"a name found nowhere", u"Saknas.udl", dataLinks() + u"Saknas.udl", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setting) storeSetting(u"DefaultDataProvider", *c.setting);
        initPaths();
        EXPECT_EQ(MVDataProviderFile(), c.file);
        EXPECT_EQ(MVConnectionString(), c.connectionString);
    }
}

TEST_F(InitPathsTest, ACommandLineDataLinkOverridesTheSetting) {
    writeDataLink(dataLinks() + u"Standard.udl", kRecordString + u";Extra=standard");
    writeDataLink(dataLinks() + u"Kopia.UdL", kRecordString + u";Extra=copy");
    writeDataLink(dataLinks() + u"Test.udl", kRecordString + u";Extra=test");
    storeSetting(u"DefaultDataProvider", u"Standard.udl");

    struct Case {
        const char* what;
        std::vector<UString> arguments;
        UString file, extra;
    };
    const Case cases[] = {
        {"none", {}, dataLinks() + u"Standard.udl", u"standard"},
        {"a file only in the data-links folder, any letter case of .udl",
         {u"Kopia.UdL"},
         dataLinks() + u"Kopia.UdL",
         u"copy"},
        {"the later one wins", {u"Kopia.UdL", u"19121212-1212", u"Test.udl"}, dataLinks() + u"Test.udl", u"test"},
        {"one that is nowhere changes nothing", {u"Test.udl", u"Saknas.udl"}, dataLinks() + u"Test.udl", u"test"},
        {"other arguments are not looked at",
         {u"19121212-1212", u"UPDATE_ALL"},
         dataLinks() + u"Standard.udl",
         u"standard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        initPaths(c.arguments);
        EXPECT_EQ(MVDataProviderFile(), c.file);
        EXPECT_EQ(MVConnectionString(), kRecordString + u";Extra=" + c.extra);
    }
}

TEST_F(InitPathsTest, AProviderLineIsCutTo255Characters) {
    UString value = u"MSDASQL.1;Initial Catalog=TESSEL;Data Source=";
    while (value.size() < 300) value.push_back(static_cast<char16_t>(u'a' + value.size() % 26));
    writeDataLink(dataLinks() + u"Lang.udl", u"Provider=" + value);
    storeSetting(u"DefaultDataProvider", u"Lang.udl");
    initPaths();
    EXPECT_EQ(MVConnectionString(), u"Provider=" + value.substr(0, 255));
}

TEST_F(InitPathsTest, FilesNotAsTheEditorWritesThemGiveWhatCanBeRead) {
    const UString line = u"Provider=MSDASQL.1;Initial Catalog=TESSEL;Data Source=KalvexTessel";
    std::string utf16Cut = support::utf16Le(dataLinkText(line));
    // Cut within "Data Source", halfway through a character.
    utf16Cut.resize(utf16Cut.find(std::string("S\0o\0u", 5)) + 5);
    const std::string utf16WithoutMark = support::utf16Le(dataLinkText(line), false);
    struct Case {
        const char* what;
        std::string bytes;
        UString connectionString;
    };
    const Case cases[] = {
        {"8-bit", platform::toCp1252(dataLinkText(line + u";Extra=Åsa")), line + u";Extra=Åsa"},
        {"no section", platform::toCp1252(line + u"\r\n"), u"Provider="},
        {"another section", platform::toCp1252(u"[odbc]\r\n" + line + u"\r\n"), u"Provider="},
        {"cut short", utf16Cut, u"Provider=MSDASQL.1;Initial Catalog=TESSEL;Data So"},
        {"UTF-16 without its byte-order mark", utf16WithoutMark, u"Provider="},
        {"empty", "", u"Provider="},
        {"not text", std::string("\x00\x01\x02\xFF[oledb\x00]\x00", 10), u"Provider="},
    };
    storeSetting(u"DefaultDataProvider", u"Trasig.udl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(dataLinks() + u"Trasig.udl", c.bytes);
        initPaths();
        EXPECT_EQ(MVDataProviderFile(), dataLinks() + u"Trasig.udl");
        EXPECT_EQ(MVConnectionString(), c.connectionString);
    }
}

}  // namespace
}  // namespace toolbox::testing
