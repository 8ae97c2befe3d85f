// An argument written for another program's command line so that it reads back as that one argument.
#include <gtest/gtest.h>

#include "platform/CommandLine.h"
#include "tests/platform/CommandLineCases.h"

namespace platform {
namespace {

TEST(CommandLineArgument, QuotesOnlyWhatCouldSplitAndEscapesQuotesAndTheirBackslashes) {
    for (const auto& c : testing::kCommandLineCases) {
        EXPECT_EQ(commandLineArgument(c.argument), UString(c.written)) << toUtf8(c.argument);
    }
}

}  // namespace
}  // namespace platform
