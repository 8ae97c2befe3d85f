// The local time the system information gives is the computer's clock in its own time zone, as the C library
// reads it too, with the milliseconds in their range.
#include <ctime>
#include <tuple>

#include "tests/platform/contract/ContractFixture.h"

namespace contract {
namespace {

using LocalTimeContractTest = ContractTest;

// Year to second, comparable as a whole.
using Seconds = std::tuple<int, int, int, int, int, int>;

Seconds cLibraryLocalTime() {
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

TEST_F(LocalTimeContractTest, IsTheComputersLocalClock) {
    const Seconds before = cLibraryLocalTime();
    const platform::LocalTime now = contract().systemInfo().localTime();
    const Seconds after = cLibraryLocalTime();

    const Seconds read{now.year, now.month, now.day, now.hour, now.minute, now.second};
    EXPECT_LE(before, read);
    EXPECT_LE(read, after);
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LT(now.millisecond, 1000);
}

}  // namespace
}  // namespace contract
