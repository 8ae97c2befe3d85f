#include "platform/ui/win32/SystemErrors.h"

#include <windows.h>

#include "platform/Error.h"
#include "platform/win32/Win32Services.h"

namespace ui::win32 {

void throwLastError(const platform::UString& action) {
    const DWORD code = GetLastError();
    // The system ends its texts with a line break, which has no place inside a message box sentence.
    platform::UString text =
        code != 0 ? platform::trimmed(platform::Win32SystemInfo{}.systemErrorMessage(static_cast<long>(code)))
                  : platform::UString();
    if (text.empty()) text = action;
    throw platform::Error(text);
}

}  // namespace ui::win32
