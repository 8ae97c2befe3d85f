// Arguments for another program's command line and how they are written there, shared by the native test of the
// writing and the Windows test that reads each one back with CommandLineToArgvW.
#pragma once

#include "platform/Text.h"

namespace platform::testing {

struct CommandLineCase {
    const char16_t* argument;
    const char16_t* written;
};

inline constexpr CommandLineCase kCommandLineCases[] = {
    {u"PNR=19121212-1212", u"PNR=19121212-1212"},  // a plain number stays exactly as it was
    {u"PNR=191212121212", u"PNR=191212121212"},
    {u"PNR=", u"PNR="},
    {u"PNR=a\\b\\", u"PNR=a\\b\\"},  // backslashes outside quotes are literal
    {u"PNR=1912 /klinik=0", u"\"PNR=1912 /klinik=0\""},
    {u"PNR=1912\t/x", u"\"PNR=1912\t/x\""},
    {u"PNR=1912\" /x \"y", u"\"PNR=1912\\\" /x \\\"y\""},
    {u"PNR=\"", u"\"PNR=\\\"\""},
    {u"PNR=a\\\" b", u"\"PNR=a\\\\\\\" b\""},  // a backslash in front of a quote is doubled, the quote escaped
    {u"PNR=x \\", u"\"PNR=x \\\\\""},          // as is one in front of the closing quote
    {u"PNR=a\\\\b c", u"\"PNR=a\\\\b c\""},    // others are left alone inside quotes too
    {u"", u"\"\""},
};

}  // namespace platform::testing
