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

// Every part in double quotes and separated by single blanks: "RESTARTING=1", each of `arguments`, then
// "ENCRYPTEDUSNAME=" and "ENCRYPTEDPWORD=" with `userName` and `password` enciphered by `cipher` (Base64), each
// unless the line so far already holds its key (in any letter case).
UString restartCommandLine(const std::vector<UString>& arguments, const UString& userName, const UString& password,
                           const toolbox::TMVCipher& cipher);

}  // namespace update
