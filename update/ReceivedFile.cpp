/*
 * Deciphers the bytes the server sent for the current check's target, checks them as a program of
 * this machine's kind with the version the server announced, writes them as the staged copy and
 * starts that copy when the target is the running program. The shared update state supplies the
 * target path and the announced version. Every failure that returns 2 shows its reason first, and
 * nothing is written before the checks pass.
 */
#include "update/ReceivedFile.h"

#include <optional>

#include "platform/Error.h"
#include "platform/Platform.h"
#include "platform/ui/Application.h"
#include "toolbox/Cipher.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/SharedObjects.h"
#include "toolbox/ToolboxPaths.h"
#include "update/ProgramFile.h"
#include "update/StagedCopies.h"
#include "update/UpdateState.h"
#include "update/VersionNumbers.h"

namespace update {

namespace {

// The pause between saving the file and starting it.
constexpr int kSettleMs = 100;

// What is wrong with a deciphered file as the newer version the server announced; nothing when it is right.
std::optional<UString> faultOf(const std::string& program, const std::optional<UString>& announced) {
    // The checks run in order: a whole PE image first, then a 32-bit x86 executable, then an
    // announced version, then matching version numbers, so the message names the first fault
    // found.
    const ProgramFileFacts facts = readProgramFacts(program);
    if (!facts.isWindowsProgram) return UString(u"Filen är inget Windows-program.");
    if (!facts.isForThisMachine) return UString(u"Filen är inget program för den här datorns slags Windows.");
    if (!announced) return UString(u"Servern angav ingen version för filen.");
    // A file without a ProductVersion shows as "(ingen)" in the message.
    const UString version = facts.productVersion.value_or(u"(ingen)");
    const std::optional<long long> number = versionNumberOfText(version);
    // Versions are compared as numbers, not as text. A file version that yields no number is a
    // fault even if the announced text yields none either.
    if (!number || number != versionNumberOfText(*announced)) {
        return u"Filen har version " + version + u", men servern angav version " + *announced + u".";
    }
    return std::nullopt;
}

int reportUnusable(const UString& fileName, const UString& why) {
    toolbox::MVShowError(u"Den nya versionen av " + fileName + u" från servern kan inte användas.\r\r" + why +
                         u"\r\rDen version som redan finns används tills vidare.");
    // 2 is the "could not be used" result that saveReceivedFile passes on.
    return 2;
}

}  // namespace

int saveReceivedFile(const std::string& enciphered) {
    const UpdateState& state = updateState();
    const UString fileName = fileNameOf(state.targetPath);
    const toolbox::TMVCipher* cipher = toolbox::MVCipher();
    // A missing cipher is thrown as an error, not reported as a 2.
    if (cipher == nullptr) throw platform::Error(u"The cipher has not been created");

    std::string program;
    try {
        program = cipher->DecryptBytes(enciphered);
    } catch (const platform::Error& error) {
        // Only platform::Error from deciphering is turned into a shown reason; the file is not
        // staged.
        return reportUnusable(fileName, u"Filen som servern skickade gick inte att dekryptera: " + error.message());
    }
    if (const std::optional<UString> fault = faultOf(program, state.announcedVersion)) {
        return reportUnusable(fileName, *fault);
    }

    const UString staged = stagedCopyPath(fileName);
    // The staged copy is written only after every check has passed, so a rejected file leaves the
    // suite folder unchanged.
    if (!writeStagedCopy(staged, program)) {
        toolbox::MVShowError(u"Det fanns en ny version av " + fileName +
                             u" tillgänglig. Den gick dock inte att spara ner i katalogen \r" +
                             toolbox::MVSuiteFolder() + u"!");
        return 2;
    }
    ui::application().sleep(kSettleMs);
    // 1 needs both conditions. A target that is not running, or a start that fails, still leaves
    // the file staged and gives 3.
    if (isRunningProgram(state.targetPath) && startStagedCopy(staged)) return 1;
    return 3;
}

}  // namespace update
