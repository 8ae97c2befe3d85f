// What a program file says about itself: whether it is a Windows program this computer can run, and the product
// version its version resource announces. The update check reads the version of the installed program and of
// staged copies, and checks a downloaded file before it is kept; the stand-in update server reads the versions of
// the files it serves.
//
// A pure function over the file's bytes, so that it reads the same on every platform and the tests can hand it
// any bytes at all. Every offset inside the file is bounded: a truncated or hostile file gives "not a program" or
// "no version", never a read outside the bytes.
#pragma once

#include <optional>
#include <string_view>

#include "platform/Text.h"

namespace update {

struct ProgramFileFacts {
    bool isWindowsProgram = false;  // a whole PE image ("MZ" + "PE\0\0", every section inside the file)
    bool isForThisMachine = false;  // a 32-bit x86 executable image (not a DLL)
    std::optional<platform::UString> productVersion;  // ProductVersion of the first translation, if any
};

ProgramFileFacts readProgramFacts(std::string_view bytes);  // never throws on bad input

}  // namespace update
