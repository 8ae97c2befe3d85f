/*
 * Builds the quoted command line a restarted copy is started with, adding the enciphered login
 * only when no argument already carries its key. Also strips those added parts back out of a
 * restarted copy's arguments.
 */
#include "update/RestartCommandLine.h"

#include "toolbox/Cipher.h"

namespace update {

namespace {

UString quoted(const UString& part) {
    return u"\"" + part + u"\"";
}

void appendUnlessPresent(UString& line, const UString& key, const UString& value, const toolbox::TMVCipher& cipher) {
    // The line is upper-cased before searching, and the keys are upper case, so
    // "encryptedusname=x" given as an argument also suppresses the appended user name.
    if (platform::upperCase(line).find(key) != UString::npos) return;
    line += u" " + quoted(key + cipher.EncryptString(value));
}

}  // namespace

UString restartCommandLine(const std::vector<UString>& arguments, const UString& userName, const UString& password,
                           const toolbox::TMVCipher& cipher) {
    UString line = quoted(kRestartingArgument);
    for (const UString& argument : arguments) line += u" " + quoted(argument);
    appendUnlessPresent(line, kEncryptedUserNameKey, userName, cipher);
    appendUnlessPresent(line, kEncryptedPasswordKey, password, cipher);
    return line;
}

std::vector<UString> withoutRestartArguments(const std::vector<UString>& arguments) {
    std::vector<UString> given;
    for (const UString& argument : arguments) {
        const UString upper = platform::upperCase(argument);
        // Matching is on the upper-cased argument, so a key given in lower case is removed as
        // well.
        const bool addedByRestart = upper == kRestartingArgument || upper.starts_with(kEncryptedUserNameKey) ||
                                    upper.starts_with(kEncryptedPasswordKey);
        if (!addedByRestart) given.push_back(argument);
    }
    return given;
}

}  // namespace update
