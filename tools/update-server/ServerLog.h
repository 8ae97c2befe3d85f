// The stand-in update server's log: one UTF-8 line per event, after the time of day (UTC), appended to the file given
// with --log and written to standard error, so that a test can see what the server was asked and what it answered.
#pragma once

#include <filesystem>
#include <mutex>
#include <string_view>

namespace updateserver {

class ServerLog {
public:
    explicit ServerLog(std::filesystem::path file) : file_(std::move(file)) {}
    // Safe from every connection's thread; the file is opened for each line, so a line is on disk once written.
    void write(std::string_view line);

private:
    std::filesystem::path file_;
    std::mutex mutex_;
};

}  // namespace updateserver
