#include "tests/platform/win32/UniqueName.h"

#include <windows.h>

namespace win32test {

platform::UString uniqueName(const platform::UString& prefix) {
    static long long count = 0;
    return prefix + platform::intToText(GetCurrentProcessId()) + u"-" + platform::intToText(++count) + u"-" +
           platform::intToText(static_cast<long long>(GetTickCount64()));
}

}  // namespace win32test
