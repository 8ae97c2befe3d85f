// What this stand-in received, one line per event, for the end-to-end tests to read: appended in UTF-8 to the
// file that KF_PROGRESS_LOG names; without that variable nothing is written.
#pragma once

#include <string>

namespace progressapp {

class EventLog {
public:
    EventLog();

    // Appends `line`; carriage returns and line feeds inside it are written as \r and \n so that one event stays
    // one line. The file is opened for each line, so a reader sees every line as soon as it is written.
    void write(const std::wstring& line) const;

private:
    std::wstring path_;
};

}  // namespace progressapp
