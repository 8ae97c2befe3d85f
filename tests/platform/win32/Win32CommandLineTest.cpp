// Each argument as written for a command line is read back by CommandLineToArgvW as exactly that one argument.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/CommandLine.h"
#include "platform/win32/WideText.h"
#include "tests/platform/CommandLineCases.h"

namespace {

using platform::UString;
using platform::win32::fromWide;
using platform::win32::wide;

TEST(Win32CommandLine, EveryWrittenArgumentReadsBackAsThatOneArgument) {
    for (const auto& c : platform::testing::kCommandLineCases) {
        SCOPED_TRACE(platform::toUtf8(c.argument));
        const UString written = platform::commandLineArgument(c.argument);
        EXPECT_EQ(written, UString(c.written));
        // The program's own name comes first on a command line and is read by rules of its own.
        const UString commandLine = u"tessel32.exe " + written + u" /klinik=3";
        int count = 0;
        LPWSTR* arguments = CommandLineToArgvW(wide(commandLine), &count);
        ASSERT_NE(arguments, nullptr);
        ASSERT_EQ(count, 3);
        EXPECT_EQ(fromWide(arguments[1], wcslen(arguments[1])), UString(c.argument));
        EXPECT_EQ(fromWide(arguments[2], wcslen(arguments[2])), u"/klinik=3");
        LocalFree(arguments);
    }
}

}  // namespace
