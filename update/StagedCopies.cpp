/*
 * Builds the paths of staged copies in the suite folder, writes a staged copy whole through a
 * temporary file, and starts a staged copy of the running program with the restart command line.
 * Writing and starting are separate calls: startStagedCopy only starts a file that is already
 * there, and refuses the running program's own file.
 */
#include "update/StagedCopies.h"

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/SharedObjects.h"
#include "toolbox/ToolboxPaths.h"
#include "update/RestartCommandLine.h"

namespace update {

namespace {

// The suite's login that a restarted program is handed; this program has none.
const UString kSuiteUserName;
const UString kSuitePassword;

// What ShellExecute answers at or below this is an error.
constexpr std::intptr_t kShellExecuteFailedAtMost = 32;

}  // namespace

UString stagedCopyPath(const UString& fileName) {
    const UString& folder = toolbox::MVSuiteFolder();
    // Empty text from either side means no staged copy, which writeStagedCopy and isRunningProgram
    // then treat as nothing to do.
    if (folder.empty() || fileName.empty()) return UString();
    return folder + fileName;
}

bool isRunningProgram(const UString& path) {
    if (path.empty()) return false;
    platform::FileSystem& files = platform::fileSystem();
    // Both sides go through fullPath, so a relative path or a difference in case still matches the
    // program file.
    return platform::sameText(files.fullPath(path), files.fullPath(platform::systemInfo().programFile()));
}

bool writeStagedCopy(const UString& staged, const std::string& bytes) {
    if (staged.empty()) return false;
    platform::FileSystem& files = platform::fileSystem();
    const UString partial = staged + u".download";
    // replaceFile runs only after writeFile succeeds; on any failure the temporary file is
    // deleted, even if it was never created.
    if (files.writeFile(partial, bytes) && files.replaceFile(partial, staged)) return true;
    files.deleteFile(partial);
    return false;
}

bool startStagedCopy(const UString& staged) {
    if (isRunningProgram(staged)) return false;
    const toolbox::TMVCipher* cipher = toolbox::MVCipher();
    // Raised rather than reported, because the command line cannot be built without the cipher.
    if (cipher == nullptr) throw platform::Error(u"The cipher has not been created");
    const UString commandLine =
        restartCommandLine(platform::systemInfo().commandLineArguments(), kSuiteUserName, kSuitePassword, *cipher);
    const std::intptr_t started = platform::shell().shellExecute(
        u"Open", staged, commandLine, toolbox::MVProgramFolder(), platform::ShowCommand::ShowNormal);
    // ShellExecute answers above 32 on success: 42 counts as started, 2 is reported.
    if (started > kShellExecuteFailedAtMost) return true;
    toolbox::MVShowError(u"Det gick inte att starta den nya versionen av programmet, " + staged + u"!");
    return false;
}

}  // namespace update
