// What the in-memory file system adds to the contract: relative paths count from the current directory it is given,
// the shell's folders are the test's to set, and a listing can be refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/memory/MemoryServices.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TemporaryFolder.h"

namespace platform {
namespace {

TEST(MemoryFileSystemPaths, RelativePathsCountFromTheGivenCurrentDirectory) {
    const support::TemporaryFolder folder;
    std::ofstream(folder.path() / "Tessel.udl") << "[oledb]\r\nProvider=MSDASQL.1\r\n";
    MemoryFileSystem files;
    files.current = folder.withSeparator();

    EXPECT_TRUE(files.fileExists(u"Tessel.udl"));
    EXPECT_EQ(files.privateProfileString(u"./Tessel.udl", u"oledb", u"Provider", 256), u"MSDASQL.1");
    EXPECT_EQ(files.fullPath(u"Tessel.udl"), folder.withSeparator() + u"Tessel.udl");
    EXPECT_TRUE(files.createEmptyFile(u"Ny.udl"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Ny.udl"));
    EXPECT_EQ(files.listFolder(u".", u"Ny.*"), (std::vector<FolderEntry>{{u"Ny.udl", false}}));
    EXPECT_TRUE(files.deleteFile(u"Ny.udl"));

    files.current = u"/kalvex-does-not-exist/";
    EXPECT_FALSE(files.fileExists(u"Tessel.udl"));
}

TEST(MemoryFileSystemPaths, TheProfileReaderLooksForANameWithoutFolderInTheWindowsFolder) {
    const support::TemporaryFolder current;
    const support::TemporaryFolder windows;
    std::ofstream(current.path() / "Tessel.udl") << "[oledb]\r\nProvider=current\r\n";
    MemoryFileSystem files;
    files.current = current.withSeparator();
    EXPECT_EQ(files.privateProfileString(u"Tessel.udl", u"oledb", u"Provider", 256), u"");
    files.windowsFolder = fromUtf8(windows.path().string());
    EXPECT_EQ(files.privateProfileString(u"Tessel.udl", u"oledb", u"Provider", 256), u"");
    std::ofstream(windows.path() / "Tessel.udl") << "[oledb]\r\nProvider=windows\r\n";
    EXPECT_EQ(files.privateProfileString(u"Tessel.udl", u"oledb", u"Provider", 256), u"windows");
    EXPECT_EQ(files.privateProfileString(u"./Tessel.udl", u"oledb", u"Provider", 256), u"current");
    EXPECT_EQ(files.privateProfileString(files.fullPath(u"Tessel.udl"), u"oledb", u"Provider", 256), u"current");
}

TEST(MemoryFileSystemPaths, ShellFoldersAreNoneUntilTheTestSetsThem) {
    MemoryFileSystem files;
    EXPECT_EQ(files.specialFolder(SpecialFolder::CommonProgramFiles), std::nullopt);
    EXPECT_EQ(files.specialFolder(SpecialFolder::AppData), std::nullopt);
    files.commonProgramFiles = u"/tmp/common/";
    files.appData = u"/tmp/appdata";
    EXPECT_EQ(files.specialFolder(SpecialFolder::CommonProgramFiles), u"/tmp/common");
    EXPECT_EQ(files.specialFolder(SpecialFolder::AppData), u"/tmp/appdata");
}

TEST(MemoryFileSystemPaths, ARefusedListingRaisesTheSystemsText) {
    const support::TemporaryFolder folder;
    std::ofstream(folder.path() / "a.udl") << "";
    MemoryFileSystem files;
    const UString listed = fromUtf8(folder.path().string());
    files.refusedListings.push_back(listed);
    EXPECT_EQ(support::errorOf([&] { files.listFolder(listed + u"/", u"*"); }), "Access is denied.");
}

}  // namespace
}  // namespace platform
