// Timers on the headless widgetset's virtual clock, and the message loops that move it.
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Timer.h"
#include "tests/platform/ui/UiFixture.h"

namespace uitest {
namespace {

using ui::Timer;

class TimerTest : public UiTest {
protected:
    // Each tick as "name@time", the time being the clock while the handler ran.
    void record(Timer& timer) {
        timer.onTimer = [this](platform::Component& sender) {
            ticks.push_back(platform::toUtf8(sender.name()) + "@" + std::to_string(widgetset.nowMs()));
        };
    }
    std::vector<std::string> ticks;
};

TEST_F(TimerTest, ATimerTicksEveryIntervalWhileEnabled) {
    Timer timer(nullptr, u"Timer3", 1000, true);
    record(timer);
    widgetset.advance(3500);
    EXPECT_EQ(ticks, (std::vector<std::string>{"Timer3@1000", "Timer3@2000", "Timer3@3000"}));
    EXPECT_EQ(widgetset.nowMs(), 3500u);
}

TEST_F(TimerTest, AHandlerThatDisablesItsTimerGetsOneTick) {
    // The start of work: enabled at the first showing, it disables itself.
    Timer timer2(nullptr, u"Timer2", 1000, false);
    widgetset.advance(250);
    timer2.setEnabled(true);
    timer2.onTimer = [&](platform::Component&) {
        timer2.setEnabled(false);
        ticks.push_back("Timer2@" + std::to_string(widgetset.nowMs()));
    };
    widgetset.advance(10'000);
    EXPECT_EQ(ticks, (std::vector<std::string>{"Timer2@1250"}));
    EXPECT_EQ(widgetset.runningTimers(), 0u);
}

TEST_F(TimerTest, ARearmedTimerCountsFromWhereItsHandlerRearmedIt) {
    // The tracking pass: disabled while it works, enabled again at its end. Its work lets 300 ms of messages
    // run.
    Timer timer3(nullptr, u"Timer3", 1000, true);
    timer3.onTimer = [&](platform::Component&) {
        timer3.setEnabled(false);
        ticks.push_back("pass@" + std::to_string(widgetset.nowMs()));
        widgetset.processMessagesUntil([] { return false; }, 300);
        timer3.setEnabled(true);
    };
    widgetset.advance(3000);
    EXPECT_EQ(ticks, (std::vector<std::string>{"pass@1000", "pass@2300"}));
    EXPECT_EQ(widgetset.nowMs(), 3000u);
}

TEST_F(TimerTest, ChangingTheIntervalStartsItOver) {
    Timer timer(nullptr, u"Timer", 1000, true);
    record(timer);
    widgetset.advance(600);
    timer.setInterval(500);
    widgetset.advance(1100);
    EXPECT_EQ(ticks, (std::vector<std::string>{"Timer@1100", "Timer@1600"}));

    // Setting the same interval again changes nothing.
    timer.setInterval(500);
    widgetset.advance(400);
    EXPECT_EQ(ticks.back(), "Timer@2100");
}

TEST_F(TimerTest, ATimerStoppedByAnotherHandlerDoesNotTickEvenWhenAlreadyDue) {
    Timer first(nullptr, u"First", 1000, true);
    Timer second(nullptr, u"Second", 1000, true);
    record(second);
    first.onTimer = [&](platform::Component&) {
        ticks.push_back("First@" + std::to_string(widgetset.nowMs()));
        second.setEnabled(false);
    };
    widgetset.advance(2500);
    EXPECT_EQ(ticks, (std::vector<std::string>{"First@1000", "First@2000"}));
}

TEST_F(TimerTest, TwoTimersTickInTimeOrderAndTheFirstStartedFirstWhenDueTogether) {
    Timer fast(nullptr, u"Fast", 300, true);
    Timer slow(nullptr, u"Slow", 500, true);
    record(fast);
    record(slow);
    widgetset.advance(1500);
    EXPECT_EQ(ticks, (std::vector<std::string>{"Fast@300", "Slow@500", "Fast@600", "Fast@900", "Slow@1000", "Fast@1200",
                                               "Fast@1500", "Slow@1500"}));
}

TEST_F(TimerTest, ATimerStartedByAHandlerCountsFromThatHandlersTime) {
    Timer later(nullptr, u"Later", 400, false);
    record(later);
    Timer starter(nullptr, u"Starter", 1000, true);
    starter.onTimer = [&](platform::Component&) {
        starter.setEnabled(false);
        later.setEnabled(true);
    };
    widgetset.advance(2000);
    EXPECT_EQ(ticks, (std::vector<std::string>{"Later@1400", "Later@1800"}));
}

TEST_F(TimerTest, TimersThatCannotRunNeverStart) {
    Timer disabled(nullptr, u"Disabled", 1000, false);
    Timer zero(nullptr, u"Zero", 0, true);
    record(disabled);
    record(zero);
    widgetset.advance(5000);
    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(widgetset.runningTimers(), 0u);
}

TEST_F(TimerTest, EnablingAnEnabledTimerDoesNotStartItOver) {
    Timer timer(nullptr, u"Timer", 1000, true);
    record(timer);
    widgetset.advance(700);
    timer.setEnabled(true);
    widgetset.advance(300);
    EXPECT_EQ(ticks, (std::vector<std::string>{"Timer@1000"}));
}

TEST_F(TimerTest, ADestroyedTimerStops) {
    {
        Timer timer(nullptr, u"Timer", 1000, true);
        record(timer);
        EXPECT_EQ(widgetset.runningTimers(), 1u);
    }
    EXPECT_EQ(widgetset.runningTimers(), 0u);
    widgetset.advance(5000);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(TimerTest, ProcessMessagesLetsNoTimePass) {
    Timer timer(nullptr, u"Timer", 1000, true);
    record(timer);
    widgetset.advance(999);
    app.processMessages();
    app.processMessages();
    EXPECT_EQ(widgetset.processMessagesCalls, 2);
    EXPECT_EQ(widgetset.nowMs(), 999u);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(TimerTest, WaitingWithATimeOutEndsWhenDoneOrWhenTheTimeIsUp) {
    bool flag = false;
    Timer timer(nullptr, u"Setter", 700, true);
    timer.onTimer = [&](platform::Component&) { flag = true; };

    EXPECT_TRUE(app.processMessagesUntil([&] { return flag; }, 5000));
    EXPECT_EQ(widgetset.nowMs(), 700u) << "the wait ends as soon as the flag changes";

    timer.setEnabled(false);
    EXPECT_FALSE(app.processMessagesUntil([] { return false; }, 5000));
    EXPECT_EQ(widgetset.nowMs(), 5700u) << "a time-out passes in full";

    EXPECT_TRUE(app.processMessagesUntil([] { return true; }, 5000));
    EXPECT_EQ(widgetset.nowMs(), 5700u) << "a wait that is done at once lets no time pass";
}

TEST_F(TimerTest, WaitingWithoutATimeOutEndsWhenNothingIsLeftToHappen) {
    EXPECT_FALSE(app.processMessagesUntil([] { return false; }, -1));
    EXPECT_EQ(widgetset.nowMs(), 0u);

    // A periodic timer that never makes it done would keep the wait going for ever; the run limit ends it.
    widgetset.runLimitMs = 10'000;
    Timer timer(nullptr, u"Timer", 1000, true);
    int count = 0;
    timer.onTimer = [&](platform::Component&) { ++count; };
    EXPECT_FALSE(app.processMessagesUntil([] { return false; }, -1));
    EXPECT_EQ(count, 10);
}

TEST_F(TimerTest, SleepingMovesTheClockAndRunsNothingUntilTheNextLoop) {
    Timer timer(nullptr, u"Timer3", 200, true);
    record(timer);
    app.sleep(500);
    EXPECT_EQ(widgetset.nowMs(), 500u);
    EXPECT_TRUE(ticks.empty()) << "a timer ticked while the thread slept";
    EXPECT_EQ(widgetset.processMessagesCalls, 0);

    // Overdue, it ticks once when the loop runs again, as the system makes one WM_TIMER of a late timer, and counts
    // on from there.
    app.processMessages();
    widgetset.advance(200);
    EXPECT_EQ(ticks, (std::vector<std::string>{"Timer3@500", "Timer3@700"}));

    for (const int nothing : {0, -5}) {
        app.sleep(nothing);
        EXPECT_EQ(widgetset.nowMs(), 700u) << nothing;
    }
}

TEST_F(TimerTest, TheClockNeverGoesBack) {
    EXPECT_THROW(widgetset.advance(-1), std::invalid_argument);
}

}  // namespace
}  // namespace uitest
