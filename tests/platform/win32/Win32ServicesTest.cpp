// Win32-only behaviour of the shell, file-system and system-information backends: what they read from the
// process and the machine, which the in-memory backends are simply told.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/win32/WideText.h"
#include "platform/win32/Win32Services.h"
#include "tests/platform/contract/ContractPlatform.h"
#include "tests/platform/win32/CurrentDirectoryScope.h"
#include "tests/platform/win32/ProgramArguments.h"

namespace {

using platform::UString;
using platform::win32::wide;

using win32test::CurrentDirectoryScope;

TEST(Win32FileSystem, CurrentDirectoryIsTheFullPathInTheLetterCaseOnDiskWithATrailingBackslash) {
    auto platform = contract::makeContractPlatform();
    const UString scratch = platform->scratchFolder();
    const UString folder = scratch + u"MiXeD Case";
    ASSERT_TRUE(CreateDirectoryW(wide(folder), nullptr));
    CurrentDirectoryScope restore;

    struct Case {
        const char* what;
        UString enteredAs;
    };
    const Case cases[] = {
        {"lower case", platform::lowerCase(folder)},
        {"upper case with a trailing backslash", platform::upperCase(folder) + u"\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SetCurrentDirectoryW(wide(c.enteredAs)));
        const UString current = platform::Win32FileSystem().currentDirectory();
        // The scratch folder's own name and the folder made here are known in their case on disk; the part
        // above them is whatever the temporary folder is called on this machine, in its own case.
        const std::size_t known = scratch.size() - scratch.rfind(u'\\', scratch.size() - 2);
        const UString expectedTail = scratch.substr(scratch.size() - known) + u"MiXeD Case\\";
        ASSERT_GE(current.size(), expectedTail.size()) << platform::toUtf8(current);
        EXPECT_EQ(platform::toUtf8(current.substr(current.size() - expectedTail.size())),
                  platform::toUtf8(expectedTail));
        EXPECT_TRUE(platform::sameText(current, folder + u"\\")) << platform::toUtf8(current);
    }
}

TEST(Win32FileSystem, TempPathIsAnExistingFolderWithATrailingBackslash) {
    platform::Win32FileSystem files;
    const auto temp = files.tempPath();
    ASSERT_TRUE(temp.has_value());
    EXPECT_EQ(temp->back(), u'\\');
    EXPECT_TRUE(files.directoryExists(*temp)) << platform::toUtf8(*temp);
}

TEST(Win32SystemInfo, ProgramFileIsThisTestProgram) {
    platform::Win32SystemInfo system;
    const UString program = system.programFile();
    const UString name = u"\\platform_contract_tests.exe";
    ASSERT_GT(program.size(), name.size());
    EXPECT_TRUE(platform::sameText(program.substr(program.size() - name.size()), name)) << platform::toUtf8(program);
    EXPECT_TRUE(platform::Win32FileSystem().fileExists(program));
}

// The run script may pass arguments through (GoogleTest's own among them); whatever they are, they come back
// parsed as the C runtime parsed them and without the program's name.
TEST(Win32SystemInfo, CommandLineArgumentsAreThoseAfterTheProgram) {
    const auto arguments = platform::Win32SystemInfo().commandLineArguments();
    EXPECT_EQ(arguments, win32test::programArguments());
}

// The size the display driver reports for the whole screen, asked another way than the backend asks.
TEST(Win32SystemInfo, PrimaryScreenHasTheSizeOfTheScreenDevice) {
    const HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    const int width = GetDeviceCaps(screen, HORZRES);
    const int height = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);

    const auto size = platform::Win32SystemInfo().primaryScreen();
    EXPECT_GT(size.width, 0);
    EXPECT_EQ(size.width, width);
    EXPECT_EQ(size.height, height);
}

TEST(Win32Shell, AFileThatDoesNotExistGivesAnErrorCodeOf32OrBelow) {
    auto platform = contract::makeContractPlatform();
    const UString missing = platform->scratchFolder() + u"missing.exe";
    const auto result =
        platform::Win32Shell().shellExecute(u"open", missing, u"", u"", platform::ShowCommand::ShowNormal);
    EXPECT_LE(result, 32);
    EXPECT_GT(result, 0);
}

// Real programs start: the parameters reach the program and it runs in the folder given.
TEST(Win32Shell, StartsAProgramWithItsParametersInTheFolderGiven) {
    auto platform = contract::makeContractPlatform();
    const UString folder = platform->scratchFolder();
    const auto result = platform::Win32Shell().shellExecute(u"", u"cmd.exe", u"/c cd > started.txt", folder,
                                                            platform::ShowCommand::Hide);
    EXPECT_GT(result, 32);

    // The started program runs on its own; this waits for its output with a generous limit, never for a fixed
    // time.
    const std::filesystem::path outputFile(std::wstring(wide(folder + u"started.txt")));
    std::string written;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
        std::ifstream in(outputFile);
        std::stringstream content;
        content << in.rdbuf();
        written = content.str();
        if (written.find('\n') != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const UString expectedFolder = folder.substr(0, folder.size() - 1);  // cd prints it without the backslash
    EXPECT_TRUE(platform::sameText(platform::trimmed(platform::fromCp1252(written)), expectedFolder)) << written;
}

}  // namespace
