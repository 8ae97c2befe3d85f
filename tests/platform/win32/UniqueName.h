// Names no other run or test uses at the same time: the process id, a count within the process and the tick
// count.
#pragma once

#include "platform/Text.h"

namespace win32test {

platform::UString uniqueName(const platform::UString& prefix);

}  // namespace win32test
