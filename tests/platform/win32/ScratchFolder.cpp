#include "tests/platform/win32/ScratchFolder.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/win32/WideText.h"
#include "tests/platform/win32/UniqueName.h"

namespace win32test {

using platform::win32::wide;

ScratchFolder::ScratchFolder() {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) throw std::runtime_error("GetTempPathW failed");
    path_ = platform::win32::fromWide(temp, length) + uniqueName(u"KalvexContractTests-") + u"\\";
    if (!CreateDirectoryW(wide(path_), nullptr)) {
        throw std::runtime_error("CreateDirectoryW failed for " + platform::toUtf8(path_) + ", error " +
                                 std::to_string(GetLastError()));
    }
}

ScratchFolder::~ScratchFolder() {
    // A file some test left open must not turn clean-up into a crash; it is worth a line in the output.
    std::error_code failed;
    std::filesystem::remove_all(std::filesystem::path(std::wstring(wide(path_))), failed);
    if (failed)
        std::fprintf(stderr, "could not remove %s: %s\n", platform::toUtf8(path_).c_str(), failed.message().c_str());
}

}  // namespace win32test
