// One floater per desktop: a second start hands its first argument to the running floater and ends.
#pragma once

#include "platform/Desktop.h"

namespace app {

// The running floater's window found by the last check; 0 when none was found.
platform::WindowHandle OtherFloaterWindow();

// Registers the patient messages, looks for a running floater and, when one is found, sends it the first
// command-line argument as SET_ACTIVE_PERSONNR. Returns true when a running floater was found (whether or not the
// message could be sent): the process then ends at once.
bool ForwardToRunningInstance();

}  // namespace app
