// Win32-only behaviour of the desktop backend, beyond what the contract tests expect of every backend.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/platform/contract/ContractPlatform.h"

namespace {

using platform::WindowHandle;

// The visitor runs inside EnumWindows/EnumChildWindows, whose system frames an exception cannot unwind
// through; the backend must stop the enumeration and hand the exception to the caller instead of ending the
// process.
TEST(Win32Desktop, AVisitorThatThrowsStopsTheEnumerationAndTheCallerGetsTheException) {
    auto platform = contract::makeContractPlatform();
    auto& desktop = platform->desktop();
    const WindowHandle parent = platform->createWindow(u"KfThrowingVisitor", u"parent", 0, false);
    platform->createWindow(u"KfThrowingVisitor", u"first child", parent, true);
    platform->createWindow(u"KfThrowingVisitor", u"second child", parent, true);

    struct Case {
        const char* what;
        std::function<void(const platform::WindowVisitor&)> enumerate;
    };
    const Case cases[] = {
        {"top-level", [&](const platform::WindowVisitor& visit) { desktop.enumTopLevelWindows(visit); }},
        {"children", [&](const platform::WindowVisitor& visit) { desktop.enumChildWindows(parent, visit); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int visited = 0;
        EXPECT_THROW(c.enumerate([&](WindowHandle) -> bool {
            ++visited;
            throw std::runtime_error("visitor failed");
        }),
                     std::runtime_error);
        EXPECT_EQ(visited, 1);
    }
}

}  // namespace
