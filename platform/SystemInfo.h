// Facts about the machine and the process.
#pragma once

#include <vector>

#include "platform/Text.h"

namespace platform {

struct ScreenSize {
    int width = 0;
    int height = 0;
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
};

}  // namespace platform
