// Staged copies: newer versions of the suite's programs kept in the user's suite folder, never written over the
// installed program, and how a staged copy of the running program is started in its place.
#pragma once

#include <string>

#include "platform/Text.h"

namespace update {

using platform::UString;

// The exit code of a run that ended because a newer copy of the program was started in its place.
inline constexpr int kExitCodeRestarted = 1;

// The staged copy of a file: the suite folder followed by the file name; empty text when there is no suite
// folder (then there is no staged copy and nothing can be staged).
UString stagedCopyPath(const UString& fileName);

// Whether `path` names the running program's own file (compared as full paths, without regard to case).
bool isRunningProgram(const UString& path);

// Puts `bytes` in place as the staged copy `staged`: they are written to a temporary file beside it, which takes
// the staged copy's name in one step only once it is whole, so that no reader ever finds half a program there.
// False when that could not be done (no suite folder, a full disk, the staged copy in use); the earlier staged
// copy, if any, is then left as it was and no temporary file stays behind.
bool writeStagedCopy(const UString& staged, const std::string& bytes);

// Starts the staged copy of the running program with the restart command line, the program folder as its
// working folder, in a normal window. A program that runs from that very file is not started again: it would
// only find itself and start itself once more. False when it was not started (that case, no cipher, or the
// system refused the start, which is reported).
bool startStagedCopy(const UString& staged);

}  // namespace update
