// One floater per desktop: a second start hands its first argument to the running floater and ends.
#pragma once

#include "platform/Desktop.h"

namespace app {

// How long such a copy waits for the floater that started it to end before it counts that floater as running.
inline constexpr int kRestartWaitMs = 15'000;

// The running floater's window found by the last check; 0 when none was found.
platform::WindowHandle OtherFloaterWindow();

// Registers the patient messages, looks for a running floater and, when one is found, sends it the first
// command-line argument as SET_ACTIVE_PERSONNR. A copy that the update check started (first argument
// update::kRestartingArgument) first waits up to kRestartWaitMs for the running floater to end, and hands over the
// first argument its user gave, not the restart's. Returns true when a running floater was found (whether or not the
// message could be sent): the process then ends at once.
bool ForwardToRunningInstance();

}  // namespace app
