// The arguments the test program was started with, as the C runtime handed them to wmain (GoogleTest takes
// its own out of argv afterwards), for checking what the system information service reads from the command
// line.
#pragma once

#include <vector>

#include "platform/Text.h"

namespace win32test {

void rememberProgramArguments(int argc, wchar_t** argv);
// The arguments after the program name.
const std::vector<platform::UString>& programArguments();

}  // namespace win32test
