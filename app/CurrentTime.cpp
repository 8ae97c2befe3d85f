#include "app/CurrentTime.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace app {

namespace {

data::TDateTime computerClock() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millisecond = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    return data::encodeDateTime(data::DateTimeParts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                    local.tm_hour, local.tm_min, local.tm_sec,
                                                    static_cast<int>(millisecond)});
}

std::function<data::TDateTime()>& installedClock() {
    static std::function<data::TDateTime()> clock = computerClock;
    return clock;
}

}  // namespace

data::TDateTime currentDateTime() {
    return installedClock()();
}

CurrentTimeOverride::CurrentTimeOverride(std::function<data::TDateTime()> clock)
    : previous_(std::exchange(installedClock(), std::move(clock))) {}

CurrentTimeOverride::~CurrentTimeOverride() {
    installedClock() = std::move(previous_);
}

}  // namespace app
