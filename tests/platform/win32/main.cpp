// platform_contract_tests.exe: the contract tests and the Win32-only tests against the Win32 backends. The
// program is linked with -municode, so its entry is wmain.
#include <gtest/gtest.h>

#include "tests/platform/win32/ProgramArguments.h"

int wmain(int argc, wchar_t** argv) {
    win32test::rememberProgramArguments(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
