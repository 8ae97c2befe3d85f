// The smaller in-memory services: the shell records what it was asked to start, the file system works on real files
// under a folder of the test's choosing, and the system information is set by the test.
#pragma once

#include <vector>

#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "platform/SystemInfo.h"

namespace platform {

class RecordingShell : public Shell {
public:
    struct Call {
        UString operation, file, parameters, directory;
        ShowCommand show;
    };
    std::vector<Call> calls;
    // The value shellExecute answers (above 32 is success).
    std::intptr_t result = 42;
    // Called for each execution, so that a test can make a started program appear on the desktop.
    std::function<void(const Call&)> onExecute;

    std::intptr_t shellExecute(const UString& operation, const UString& file, const UString& parameters,
                               const UString& directory, ShowCommand show) override;
};

// Paths are native paths; the INI reader implements GetPrivateProfileString's rules on real files.
class MemoryFileSystem : public FileSystem {
public:
    UString current = u"/kalvex/";
    std::optional<UString> temp = u"/tmp/";

    UString currentDirectory() override { return current; }
    std::optional<UString> tempPath() override { return temp; }
    char16_t pathSeparator() const override { return u'/'; }
    bool fileExists(const UString& path) override;
    bool directoryExists(const UString& path) override;
    UString privateProfileString(const UString& fileName, const UString& section, const UString& key,
                                 int bufferChars) override;
};

class MemorySystemInfo : public SystemInfo {
public:
    ScreenSize screen{1920, 1080};
    std::vector<UString> arguments;
    UString program = u"C:\\Program Files\\Kalvex Floater\\KalvexFloater.exe";

    ScreenSize primaryScreen() override { return screen; }
    // The English texts Windows gives for the codes the program meets; empty for others.
    UString systemErrorMessage(long code) override;
    std::vector<UString> commandLineArguments() override { return arguments; }
    UString programFile() override { return program; }
};

}  // namespace platform
