// Facts about the machine and the process.
#pragma once

#include <optional>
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

// The errors the client-name queries raise when the session API's library cannot be used.
inline constexpr char16_t kCitrixLoadError[] = u"An error occurred while trying to load WFAPI.dll!";
inline constexpr char16_t kTerminalServicesLoadError[] = u"An error occurred while trying to load WTSAPI32.dll!";

class SystemInfo {
public:
    virtual ~SystemInfo() = default;

    // The primary monitor's size in pixels.
    virtual ScreenSize primaryScreen() = 0;

    // FormatMessage from the system message table for a Win32 error code, as Windows words it (usually ending in
    // a carriage return and line feed); empty when the system has no text for the code.
    virtual UString systemErrorMessage(long code) = 0;

    // The user's decimal separator, as numbers are formatted for them (the locale's; "," in Sweden).
    virtual char16_t decimalSeparator() = 0;

    // The program's command-line arguments after the program name (ParamStr(1) onwards).
    virtual std::vector<UString> commandLineArguments() = 0;

    // The full path of the running program file.
    virtual UString programFile() = 0;

    // The computer's local date and time, to the millisecond.
    virtual LocalTime localTime() = 0;

    // Whether the process runs in a remote desktop session (the system metric for remote sessions).
    virtual bool isRemoteSession() = 0;

    // The name of the computer the process runs on: at most 15 characters, the system's limit for such names;
    // empty when the system gives none.
    virtual UString computerName() = 0;

    // The name of the client device of the current session as the Citrix session API gives it; none when the query
    // reports failure. The library is loaded on first use and kept for the rest of the process; until it loads
    // (with both of its query entry points) every call tries again and raises Error(kCitrixLoadError).
    virtual std::optional<UString> citrixClientName() = 0;

    // The name of the client device of the current session as Terminal Services give it; none when the query
    // reports failure. Raises Error(kTerminalServicesLoadError) when the Terminal Services library cannot be loaded.
    virtual std::optional<UString> terminalServicesClientName() = 0;
};

}  // namespace platform
