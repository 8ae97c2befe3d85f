// The local date and time, as the record database stores its dates (an unlocking's end, for example).
//
// The lock check compares a stored end with "now", read from the system information service; tests set the
// in-memory service's time, so that "one minute past" is exact and never depends on when the test runs.
#pragma once

#include "platform/data/DateTime.h"

namespace app {

// The computer's local date and time to the millisecond.
data::TDateTime currentDateTime();

}  // namespace app
