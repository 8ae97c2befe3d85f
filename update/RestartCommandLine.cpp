#include "update/RestartCommandLine.h"

#include "toolbox/Cipher.h"

namespace update {

namespace {

UString quoted(const UString& part) {
    return u"\"" + part + u"\"";
}

void appendUnlessPresent(UString& line, const UString& key, const UString& value, const toolbox::TMVCipher& cipher) {
    if (platform::upperCase(line).find(key) != UString::npos) return;
    line += u" " + quoted(key + cipher.EncryptString(value));
}

}  // namespace

UString restartCommandLine(const std::vector<UString>& arguments, const UString& userName, const UString& password,
                           const toolbox::TMVCipher& cipher) {
    UString line = quoted(u"RESTARTING=1");
    for (const UString& argument : arguments) line += u" " + quoted(argument);
    appendUnlessPresent(line, u"ENCRYPTEDUSNAME=", userName, cipher);
    appendUnlessPresent(line, u"ENCRYPTEDPWORD=", password, cipher);
    return line;
}

}  // namespace update
