// The local date and time, as the record database stores its dates (an unlocking's end, for example).
//
// The lock check compares a stored end with "now"; tests put a clock of their own in place for the length of a
// scope, so that "one minute past" is exact and never depends on when the test runs.
#pragma once

#include <functional>

#include "platform/data/DateTime.h"

namespace app {

// The computer's local date and time to the millisecond, or the clock a CurrentTimeOverride has put in place.
data::TDateTime currentDateTime();

// Puts `clock` in place of the computer's clock while it lives; the previous clock comes back afterwards.
class CurrentTimeOverride {
public:
    explicit CurrentTimeOverride(std::function<data::TDateTime()> clock);
    ~CurrentTimeOverride();
    CurrentTimeOverride(const CurrentTimeOverride&) = delete;
    CurrentTimeOverride& operator=(const CurrentTimeOverride&) = delete;

private:
    std::function<data::TDateTime()> previous_;
};

}  // namespace app
