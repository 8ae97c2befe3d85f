// The update check of one file of the suite: is there a newer version on the update server, and if so, fetch it
// into the suite folder, or, for the running program, start the newer copy in its place.
#pragma once

#include "platform/Text.h"

namespace update {

using platform::UString;

// How long a download may go on in all, however steadily the server keeps sending: generous for a program file of
// the suite on the slowest line, finite for a server that never ends.
inline constexpr int kLongestDownloadMs = 30 * 60 * 1000;

// Checks `fileName` (the running program's own file when empty) and returns:
//  0  nothing usable: the check failed and the file does not exist, or (deciding without the server) its staged
//     copy is older (for the running program: not newer);
//  1  a newer copy of the running program has been started: the caller ends the process;
//  2  a newer version came but could not be used or saved (the user has been told why);
//  3  the file is usable: up to date, its staged copy is current, or the check failed but the file exists.
// On return `fileName` names the file examined: the running program's path when it was empty, or the program
// folder's copy when the given file did not exist but that one does. Failures are reported to the user, never
// raised.
int MVCheckForNewExeFile(UString& fileName);

}  // namespace update
