// Suspend and resume: every connected database connection of the application's forms is disconnected before the
// computer sleeps and connected again when it wakes.
#pragma once

#include "platform/Desktop.h"

namespace toolbox {

constexpr platform::WParam PBT_APMSUSPEND = 4;
constexpr platform::WParam PBT_APMRESUMESUSPEND = 7;

// Handles one power broadcast event; other events do nothing. Going to sleep disconnects every connected connection
// of the application's forms and marks it (tag 666). Waking up holds the main thread for 10 seconds on the
// application's clock, handling no message, timer or input meanwhile, then connects every marked connection again
// inside a new transaction, asks the user whether to retry one that fails, and reports how many came back; when one
// stays away after a retry, the program says so and ends the application and the process (MVExitProcess) with exit
// code 1.
void MVHandlePowerBroadcast(platform::WParam event);

}  // namespace toolbox
