// The Win32 message loops hand what a handler threw to the application's last resort, as the headless ones do: the
// handler's failure is the program's to show, and the loop, or the handler waiting in a nested one, goes on.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/ui/Timer.h"
#include "platform/win32/Win32Platform.h"

namespace {

using platform::UString;

class Win32LastResortTest : public ::testing::Test {
protected:
    Win32LastResortTest() {
        app.onException = [this](std::exception_ptr failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const platform::Error& error) {
                failures.push_back(error.message());
            }
        };
    }

    platform::Win32Platform platform;
    ui::Application& app = platform.widgetset.application();
    std::vector<UString> failures;
    int ticks = 0;
    // Declared after the platform, so that it stops before the platform goes.
    ui::Timer failing{nullptr, u"Failing", 20, true};
};

TEST_F(Win32LastResortTest, TheMainLoopShowsAFailingHandlerThroughTheLastResortAndRunsOn) {
    failing.onTimer = [&](platform::Component&) { throw platform::Error(u"Tick " + platform::intToText(++ticks)); };
    ui::Timer stopper(nullptr, u"Stopper", 30, true);
    stopper.onTimer = [&](platform::Component&) {
        if (failures.size() >= 3) app.terminate();
    };
    app.run();
    ASSERT_GE(failures.size(), 3u);
    EXPECT_EQ(std::vector<UString>(failures.begin(), failures.begin() + 3),
              (std::vector<UString>{u"Tick 1", u"Tick 2", u"Tick 3"}));
}

TEST_F(Win32LastResortTest, AFailureInANestedLoopDoesNotUnwindTheHandlerWaitingInIt) {
    failing.onTimer = [&](platform::Component&) { throw platform::Error(u"inner"); };
    bool waitEnded = false;
    ui::Timer outer(nullptr, u"Outer", 50, true);
    outer.onTimer = [&](platform::Component&) {
        outer.setEnabled(false);
        platform.widgetset.processMessagesUntil([&] { return failures.size() >= 3; }, 10000);
        waitEnded = true;
    };
    EXPECT_TRUE(platform.widgetset.processMessagesUntil([&] { return waitEnded; }, 20000));
    EXPECT_GE(failures.size(), 3u);
}

}  // namespace
