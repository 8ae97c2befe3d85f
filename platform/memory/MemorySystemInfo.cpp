#include <chrono>
#include <ctime>

#include "platform/Error.h"
#include "platform/memory/MemoryServices.h"

namespace platform {

UString MemorySystemInfo::systemErrorMessage(long code) {
    // Word for word what FormatMessage gives on an English Windows, line break included, for the codes the
    // in-memory backends answer.
    switch (code) {
        case 0:
            return u"The operation completed successfully.\r\n";
        case 2:
            return u"The system cannot find the file specified.\r\n";
        case 5:
            return u"Access is denied.\r\n";
        case 6:
            return u"The handle is invalid.\r\n";
        case 87:
            return u"The parameter is incorrect.\r\n";
        case 161:
            return u"The specified path is invalid.\r\n";
        case 234:
            return u"More data is available.\r\n";
        default:
            return UString();
    }
}

std::optional<UString> ScriptedSessionApi::query() {
    if (!loaded) {
        ++loadAttempts;
        if (loadFailures > 0) {
            --loadFailures;
            throw Error(loadError);
        }
        loaded = true;
    }
    ++queries;
    if (error) throw Error(*error);
    return name;
}

LocalTime MemorySystemInfo::localTime() {
    if (time) return *time;
    // The in-memory backends are built on Linux only, where the C library converts to local time.
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millisecond = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    const int year = local.tm_year + 1900;
    const int month = local.tm_mon + 1;
    return {year, month, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millisecond)};
}

}  // namespace platform
