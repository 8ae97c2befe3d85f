// The program's entry, shared by the Windows program and the native tests.
#pragma once

namespace app {

// Hands the command line to a running floater and ends, or becomes the floater and runs until it closes. Returns
// the process exit code. A failure that escapes a handler of the floater is shown and the floater goes on; one that
// escapes the entry itself (its start-up) is shown and the run ends with kUnexpectedErrorExitCode.
int KalvexFloater();

}  // namespace app
