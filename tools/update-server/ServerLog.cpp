#include "tools/update-server/ServerLog.h"

#include <fstream>
#include <iostream>

namespace updateserver {

void ServerLog::write(std::string_view line) {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::cerr << "update-server: " << line << '\n';
    if (file_.empty()) return;
    std::ofstream(file_, std::ios::app | std::ios::binary) << line << '\n';
}

}  // namespace updateserver
