// The command line a newer copy of the program is started with: "RESTARTING=1" first, then the arguments this
// run was given, then the suite's login, enciphered, unless the arguments carry it already.
#pragma once

#include <vector>

#include "platform/Text.h"

namespace toolbox {
class TMVCipher;
}

namespace update {

using platform::UString;

// The parts a restart puts on the command line: first kRestartingArgument, last the enciphered login.
inline constexpr char16_t kRestartingArgument[] = u"RESTARTING=1";
inline constexpr char16_t kEncryptedUserNameKey[] = u"ENCRYPTEDUSNAME=";
inline constexpr char16_t kEncryptedPasswordKey[] = u"ENCRYPTEDPWORD=";

// Every part in double quotes and separated by single blanks: "RESTARTING=1", each of `arguments`, then
// "ENCRYPTEDUSNAME=" and "ENCRYPTEDPWORD=" with `userName` and `password` enciphered by `cipher` (Base64), each
// unless the line so far already holds its key (in any letter case).
UString restartCommandLine(const std::vector<UString>& arguments, const UString& userName, const UString& password,
                           const toolbox::TMVCipher& cipher);

// `arguments` without the parts a restart added (in any letter case), so that a restarted copy reads the arguments
// its user gave as the first run read them: a patient number or "UPDATE_ALL" first, and no restart marker or login
// taken for a patient number.
std::vector<UString> withoutRestartArguments(const std::vector<UString>& arguments);

}  // namespace update
