// The smaller in-memory services: the shell's record, the files it examines, and the system's English texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/memory/MemoryServices.h"
#include "platform/memory/SimulatedDesktop.h"
#include "tests/support/TemporaryFolder.h"

namespace platform {
namespace {

TEST(RecordingShellTest, RecordsEachCallAndLetsAStartedProgramAppear) {
    RecordingShell shell;
    SimulatedDesktop desktop;
    shell.onExecute = [&](const RecordingShell::Call& call) {
        if (call.file == u"tessel32.exe") desktop.createWindow(SimulatedWindowSpec{u"TTessel", u"Tessel32"});
    };
    EXPECT_EQ(shell.shellExecute(u"", u"tessel32.exe", u"PNR=19121212-1212", u"C:\\Tessel", ShowCommand::ShowNormal),
              42);
    shell.result = 2;  // ERROR_FILE_NOT_FOUND, as ShellExecute answers it
    EXPECT_EQ(shell.shellExecute(u"open", u"missing.exe", u"", u"", ShowCommand::Show), 2);

    ASSERT_EQ(shell.calls.size(), 2u);
    EXPECT_EQ(shell.calls[0].file, u"tessel32.exe");
    EXPECT_EQ(shell.calls[0].parameters, u"PNR=19121212-1212");
    EXPECT_EQ(shell.calls[0].directory, u"C:\\Tessel");
    EXPECT_EQ(shell.calls[0].show, ShowCommand::ShowNormal);
    EXPECT_EQ(shell.calls[1].operation, u"open");
    EXPECT_NE(desktop.findWindow(UString(u"TTessel"), std::nullopt), 0u);
}

TEST(MemoryFileSystemTest, TellsFilesFromFolders) {
    const support::TemporaryFolder folder;
    std::filesystem::create_directories(folder.path() / "sub");
    std::ofstream(folder.path() / "file.udl") << "x";
    MemoryFileSystem files;
    const UString base = folder.withSeparator();

    EXPECT_TRUE(files.fileExists(base + u"file.udl"));
    EXPECT_FALSE(files.directoryExists(base + u"file.udl"));
    EXPECT_TRUE(files.directoryExists(base + u"sub"));
    EXPECT_TRUE(files.directoryExists(base + u"sub/"));
    EXPECT_FALSE(files.fileExists(base + u"sub"));
    EXPECT_FALSE(files.fileExists(base + u"missing.udl"));
    EXPECT_FALSE(files.fileExists(u""));
    EXPECT_FALSE(files.directoryExists(u""));
}

TEST(MemorySystemInfoTest, GivesTheTextsOfAnEnglishWindows) {
    MemorySystemInfo info;
    EXPECT_EQ(info.systemErrorMessage(2), u"The system cannot find the file specified.\r\n");
    EXPECT_EQ(info.systemErrorMessage(5), u"Access is denied.\r\n");
    EXPECT_EQ(info.systemErrorMessage(87), u"The parameter is incorrect.\r\n");
    EXPECT_EQ(info.systemErrorMessage(234), u"More data is available.\r\n");
    EXPECT_EQ(info.systemErrorMessage(12345678), u"");
}

}  // namespace
}  // namespace platform
