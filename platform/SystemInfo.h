// Facts about the machine and the process.
#pragma once

#include <vector>

#include "platform/Text.h"

namespace platform {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// A date and time on the computer's clock in its own time zone, as GetLocalTime gives it.
struct LocalTime {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    friend constexpr bool operator==(const LocalTime&, const LocalTime&) = default;
};

class SystemInfo {
public:
    virtual ~SystemInfo() = default;

    // The primary monitor's size in pixels.
    virtual ScreenSize primaryScreen() = 0;

    // FormatMessage from the system message table for a Win32 error code, as Windows words it (usually ending in
    // a carriage return and line feed); empty when the system has no text for the code.
    virtual UString systemErrorMessage(long code) = 0;

    // The program's command-line arguments after the program name (ParamStr(1) onwards).
    virtual std::vector<UString> commandLineArguments() = 0;

    // The full path of the running program file.
    virtual UString programFile() = 0;

    // The computer's local date and time, to the millisecond.
    virtual LocalTime localTime() = 0;
};

}  // namespace platform
