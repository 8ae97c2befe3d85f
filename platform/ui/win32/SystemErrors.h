// Failures of the system calls that the component model lets through to its callers.
#pragma once

#include "platform/Text.h"

namespace ui::win32 {

// Throws platform::Error with the system's text for the calling thread's last error. `action` says what
// failed; it stands in for a system text when the call left no error code behind.
[[noreturn]] void throwLastError(const platform::UString& action);

}  // namespace ui::win32
