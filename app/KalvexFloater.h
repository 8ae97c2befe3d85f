// The program's entry, shared by the Windows program and the native tests.
#pragma once

namespace app {

// Hands the command line to a running floater and ends, or becomes the floater and runs until it closes. Returns
// the process exit code.
int KalvexFloater();

}  // namespace app
