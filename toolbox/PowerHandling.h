// Suspend and resume: every connected database connection of the application's forms is disconnected before the
// computer sleeps and connected again when it wakes.
#pragma once

#include "platform/Desktop.h"

namespace toolbox {

constexpr platform::WParam PBT_APMSUSPEND = 4;
constexpr platform::WParam PBT_APMRESUMESUSPEND = 7;

// Handles one power broadcast event; other events do nothing.
void MVHandlePowerBroadcast(platform::WParam event);

}  // namespace toolbox
