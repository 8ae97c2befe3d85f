#include "tools/update-server/ServerLog.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace updateserver {

namespace {

// Seconds and milliseconds of the wall clock, to line the log up with what the clients did.
std::string timeOfDay() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 86'400'000;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60,
                  ms % 1000);
    return text;
}

}  // namespace

void ServerLog::write(std::string_view line) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::string stamped = timeOfDay() + " " + std::string(line);
    std::cerr << "update-server: " << stamped << '\n';
    if (file_.empty()) return;
    std::ofstream(file_, std::ios::app | std::ios::binary) << stamped << '\n';
}

}  // namespace updateserver
