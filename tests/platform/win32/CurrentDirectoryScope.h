// Restores the process's current directory when a test ends, whatever it asserted.
#pragma once

#include <windows.h>

#include "platform/Text.h"
#include "platform/win32/WideText.h"

namespace win32test {

class CurrentDirectoryScope {
public:
    CurrentDirectoryScope() {
        wchar_t buffer[MAX_PATH + 1];
        const DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, buffer);
        saved_ = platform::win32::fromWide(buffer, length);
    }
    ~CurrentDirectoryScope() { SetCurrentDirectoryW(platform::win32::wide(saved_)); }
    CurrentDirectoryScope(const CurrentDirectoryScope&) = delete;
    CurrentDirectoryScope& operator=(const CurrentDirectoryScope&) = delete;

private:
    platform::UString saved_;
};

}  // namespace win32test
