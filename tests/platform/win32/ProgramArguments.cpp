#include "tests/platform/win32/ProgramArguments.h"

#include <cwchar>

#include "platform/win32/WideText.h"

namespace win32test {

namespace {
std::vector<platform::UString>& remembered() {
    static std::vector<platform::UString> arguments;
    return arguments;
}
}  // namespace

void rememberProgramArguments(int argc, wchar_t** argv) {
    remembered().clear();
    for (int i = 1; i < argc; ++i) remembered().push_back(platform::win32::fromWide(argv[i], std::wcslen(argv[i])));
}

const std::vector<platform::UString>& programArguments() {
    return remembered();
}

}  // namespace win32test
