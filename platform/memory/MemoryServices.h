// The smaller in-memory services: the shell records what it was asked to start, the file system works on real files
// under a folder of the test's choosing, and the system information is set by the test.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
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

// Paths are native paths; a relative path counts from `current`, as Windows takes it from the current directory.
// The INI reader implements GetPrivateProfileString's rules on real files.
class MemoryFileSystem : public FileSystem {
public:
    // Empty text stands for a current directory that cannot be read.
    UString current = u"/current/";
    std::optional<UString> temp = u"/tmp/";
    // The shell's folders. None by default, as on a system whose shell gives none: a test that needs them points
    // them at a folder of its own, so that nothing is ever created outside the test's temporary folders.
    std::optional<UString> commonProgramFiles;
    std::optional<UString> appData;
    // Where the profile reader looks for a file named without any folder, as Windows looks in its own folder (not
    // in the current directory). None by default: such a name then reads as a missing file.
    std::optional<UString> windowsFolder;
    // Folders whose listing the system refuses (access denied), for the callers' error paths; as given to
    // listFolder, without a trailing separator.
    std::vector<UString> refusedListings;
    // Files that another process holds open without sharing them, as Windows holds a running program's file: they
    // can be read, but neither deleted, replaced nor written. As given to the calls.
    std::vector<UString> lockedFiles;

    UString currentDirectory() override { return current; }
    UString fullPath(const UString& path) override;
    std::optional<UString> tempPath() override { return temp; }
    char16_t pathSeparator() const override { return u'/'; }
    bool fileExists(const UString& path) override;
    bool directoryExists(const UString& path) override;
    std::optional<UString> specialFolder(SpecialFolder folder) override;
    bool createFolders(const UString& path) override;
    bool createEmptyFile(const UString& path) override;
    bool deleteFile(const UString& path) override;
    std::unique_ptr<WritableFile> createFile(const UString& path) override;
    std::optional<std::string> readFileBytes(const UString& path) override;
    // The file's modification time in the local time zone of the process (TZ), as Windows gives local time.
    std::optional<std::uint32_t> lastWriteDosTime(const UString& path) override;
    // rename(), which replaces in one step.
    bool replaceFile(const UString& source, const UString& target) override;
    // Wildcards match the long names only: Windows also matches the short 8.3 names where the volume keeps them
    // ("*.udl" then finds "a.udlx" too), which no caller relies on.
    std::vector<FolderEntry> listFolder(const UString& folder, const UString& mask) override;
    UString privateProfileString(const UString& fileName, const UString& section, const UString& key,
                                 int bufferChars) override;

private:
    std::filesystem::path nativePath(const UString& path) const;
    bool locked(const UString& path) const;
};

// One of the session APIs that give a remote session's client name, as a test scripts it.
struct ScriptedSessionApi {
    // How many attempts to load the library fail before one succeeds (a library missing for good: a large number).
    int loadFailures = 0;
    // What a query answers once the library is loaded: the error it raises, if any, else the name or, when none,
    // a query that reports failure.
    std::optional<UString> error;
    std::optional<UString> name;
    // The error a failed load raises.
    UString loadError;

    // What happened: how often loading was attempted, whether the library is loaded, how often it was queried.
    int loadAttempts = 0;
    bool loaded = false;
    int queries = 0;

    bool touched() const { return loadAttempts > 0 || queries > 0; }
    // Loads unless loaded (raising loadError while loads fail), then answers the scripted query.
    std::optional<UString> query();
};

class MemorySystemInfo : public SystemInfo {
public:
    // A program file of no particular program; a test of a program's own behaviour names its file.
    static constexpr char16_t kTestProgram[] = u"C:\\Program Files\\Test Program\\TestProgram.exe";

    explicit MemorySystemInfo(UString programFile = kTestProgram) : program(std::move(programFile)) {}

    ScreenSize screen{1920, 1080};
    std::vector<UString> arguments;
    // The local time the system gives; none means the computer's own clock. A test sets one so that "a minute
    // ago" is exact and never depends on when the test runs.
    std::optional<LocalTime> time;
    UString program;

    ScreenSize primaryScreen() override { return screen; }
    // The English texts Windows gives for the codes the program meets; empty for others.
    UString systemErrorMessage(long code) override;
    std::vector<UString> commandLineArguments() override { return arguments; }
    UString programFile() override { return program; }
    LocalTime localTime() override;

    // A local session on a computer with a name of its own; neither session API answers until scripted.
    bool remoteSession = false;
    UString computer = u"KLINIK-PC07";
    ScriptedSessionApi citrix{.loadFailures = 0, .error = {}, .name = {}, .loadError = kCitrixLoadError};
    ScriptedSessionApi terminalServices{
        .loadFailures = 0, .error = {}, .name = {}, .loadError = kTerminalServicesLoadError};

    bool isRemoteSession() override { return remoteSession; }
    UString computerName() override { return computer; }
    std::optional<UString> citrixClientName() override { return citrix.query(); }
    std::optional<UString> terminalServicesClientName() override { return terminalServices.query(); }
};

}  // namespace platform
