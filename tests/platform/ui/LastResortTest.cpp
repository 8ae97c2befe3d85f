// The application's last resort for what a handler run by the message loop throws: the program's own handler, or
// an error box, and in both cases the loop goes on.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/ui/Timer.h"
#include "tests/platform/ui/UiFixture.h"

namespace uitest {
namespace {

using ui::DialogType;
using ui::ModalResult;
using ui::Timer;

// What a failure is as the program's handler sees it: its text, or "(no exception)" for a thrown object that is none.
std::string describe(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "(no exception)";
    }
}

class LastResortTest : public UiTest {
protected:
    // A timer of `intervalMs` whose handler runs `handler`.
    Timer& timer(int intervalMs, std::function<void()> handler) {
        Timer& made = *timers_.emplace_back(std::make_unique<Timer>(nullptr, u"Timer", intervalMs, true));
        made.onTimer = [handler = std::move(handler)](platform::Component&) { handler(); };
        return made;
    }
    // The program's handler, recording what it was given.
    void recordFailures() {
        app.onException = [this](std::exception_ptr failure) { failures.push_back(describe(failure)); };
    }

    std::vector<std::string> failures;

private:
    std::vector<std::unique_ptr<Timer>> timers_;
};

TEST_F(LastResortTest, WhatAHandlerThrowsGoesToTheProgramsHandlerAndTheLoopGoesOn) {
    recordFailures();
    int ticks = 0;
    timer(1000, [&] { throw platform::Error(u"Tabellen saknas: " + platform::intToText(++ticks)); });
    int others = 0;
    timer(300, [&] { ++others; });

    widgetset.advance(2500);
    EXPECT_EQ(failures, (std::vector<std::string>{"Tabellen saknas: 1", "Tabellen saknas: 2"}));
    EXPECT_EQ(others, 8) << "the other timer ticked on through the failures";
    EXPECT_TRUE(widgetset.dialogs().empty());
}

TEST_F(LastResortTest, AFailureInANestedLoopDoesNotUnwindTheHandlerWaitingInIt) {
    recordFailures();
    timer(100, [] { throw std::runtime_error("inner"); });
    bool waitEnded = false;
    Timer& outer = timer(1000, [] {});
    outer.onTimer = [&](platform::Component&) {
        outer.setEnabled(false);
        widgetset.processMessagesUntil([] { return false; }, 250);
        waitEnded = true;
    };

    widgetset.advance(1000);
    EXPECT_TRUE(waitEnded);
    // Ten ticks before the outer handler and two more while it waited.
    EXPECT_EQ(failures.size(), 12u);
}

struct BoxCase {
    const char* what;
    std::function<void()> thrower;
    platform::UString text;
};

TEST_F(LastResortTest, WithoutAHandlerOfTheProgramsTheFailureIsShownInAnErrorBox) {
    const BoxCase cases[] = {
        {"the platform's error", [] { throw platform::Error(u"Kunde inte läsa Åsas fil"); },
         u"Kunde inte läsa Åsas fil"},
        {"a standard exception", [] { throw std::out_of_range("vector::at"); }, u"vector::at"},
        {"something that is no exception", [] { throw 42; }, u"Unknown exception"},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        Timer& failing = timer(1000, c.thrower);
        widgetset.answerNextDialog(ModalResult::Ok);
        widgetset.answerNextDialog(ModalResult::Ok);
        const std::size_t before = widgetset.dialogs().size();
        widgetset.advance(2000);
        failing.setEnabled(false);

        ASSERT_EQ(widgetset.dialogs().size(), before + 2) << "one box a failure, and the loop went on";
        const ui::RecordedDialog& box = widgetset.dialogs().back();
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.type, DialogType::Error);
        EXPECT_EQ(box.title, u"Error");
        EXPECT_EQ(box.buttonCaptions, (std::vector<platform::UString>{u"OK"}));
    }
}

TEST_F(LastResortTest, WhatTheHandlerItselfThrowsLeavesTheLoop) {
    app.onException = [](std::exception_ptr) { throw std::runtime_error("the box could not be shown"); };
    timer(1000, [] { throw platform::Error(u"first"); });
    EXPECT_THROW(widgetset.advance(1000), std::runtime_error);
}

TEST_F(LastResortTest, ABoxTheTestDidNotScriptStillEndsTheTest) {
    recordFailures();
    timer(1000,
          [] { ui::messageDlg(u"oväntad", DialogType::Information, {ui::DialogButton::Ok}, ui::DialogButton::Ok); });
    EXPECT_THROW(widgetset.advance(1000), ui::UnexpectedDialog);
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace uitest
