// What the Tessel32 stand-in was started with and received, one line per event in UTF-8, for the end-to-end
// tests to read: "START <command line>", "SET_ACTIVE_PATIENT wParam=1002 lParam=0", ...
#pragma once

#include <string>

namespace tessel32 {

class TesselLog {
public:
    // The file that KF_TESSEL_LOG names; without it, tessel32-log.txt beside the program.
    TesselLog();

    // Appends `line` and a line feed; false when the file could not be written. The file is opened for each line,
    // so a reader sees every line as soon as the message that caused it has been answered.
    bool append(const std::wstring& line) const;

    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
};

}  // namespace tessel32
