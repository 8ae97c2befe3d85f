// The program's last resort: a failure that nothing closer handled is shown in Swedish; after a handler's failure the
// floater goes on, after one that escapes the entry the run ends with its own exit code.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "app/KalvexFloater.h"
#include "app/UnexpectedError.h"
#include "platform/Error.h"
#include "platform/ui/Timer.h"
#include "tests/app/FloaterFixture.h"

namespace app::testing {
namespace {

using platform::UString;

class LastResortTest : public FloaterFixture {};

std::exception_ptr thrown(const std::function<void()>& thrower) {
    try {
        thrower();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

TEST(UnexpectedErrorText, IsTheFixedSentenceTwoCarriageReturnsAndTheMessage) {
    struct Case {
        const char* what;
        std::function<void()> thrower;
        UString text;
    };
    const Case cases[] = {
        {"the program's own error", [] { throw platform::Error(u"Åtkomst nekad"); },
         u"Ett oväntat fel inträffade!\r\rÅtkomst nekad"},
        {"a standard exception, its text in UTF-8", [] { throw std::runtime_error("fel i \xC3\xA5r"); },
         u"Ett oväntat fel inträffade!\r\rfel i år"},
        {"something that is no exception", [] { throw 42; }, u"Ett oväntat fel inträffade!\r\rOkänt fel"},
    };
    for (const Case& c : cases) EXPECT_EQ(unexpectedErrorText(thrown(c.thrower)), c.text) << c.what;
}

TEST_F(LastResortTest, AProgramThatEndsNormallyKeepsItsExitCodeAndShowsNothing) {
    EXPECT_EQ(runWithLastResort([] { return 1; }), 1);
    EXPECT_TRUE(platform.widgetset.dialogs().empty());
}

TEST_F(LastResortTest, AFailureThatEscapesTheProgramIsShownAndEndsItWithItsOwnExitCode) {
    platform.widgetset.answerNextDialog(ui::ModalResult::Ok);
    EXPECT_EQ(runWithLastResort([]() -> int { throw platform::Error(u"Minnet tog slut"); }), kUnexpectedErrorExitCode);
    ASSERT_EQ(platform.widgetset.dialogs().size(), 1u);
    EXPECT_EQ(platform.widgetset.dialogs()[0].text, u"Ett oväntat fel inträffade!\r\rMinnet tog slut");
    EXPECT_EQ(platform.widgetset.dialogs()[0].buttonCaptions, std::vector<UString>{u"OK"});
}

TEST_F(LastResortTest, WhenNotEvenTheBoxCanBeShownTheExitCodeStillTellsOfTheFailure) {
    // No answer scripted: the headless box fails as a real one that cannot be made would.
    EXPECT_EQ(runWithLastResort([]() -> int { throw std::logic_error("first"); }), kUnexpectedErrorExitCode);
    EXPECT_EQ(platform.widgetset.dialogs().size(), 1u);
}

TEST_F(LastResortTest, AStartUpThatFailsOutsideItsOwnReportsIsShownAndTheEntryEndsWithTheExitCode) {
    // Without a readable current directory the program folder cannot be fixed, and nothing in the start-up
    // catches that.
    platform.fileSystem.current = u"";
    platform.widgetset.answerNextDialog(ui::ModalResult::Ok);
    EXPECT_EQ(KalvexFloater(), kUnexpectedErrorExitCode);
    ASSERT_EQ(platform.widgetset.dialogs().size(), 1u);
    EXPECT_EQ(platform.widgetset.dialogs()[0].text, u"Ett oväntat fel inträffade!\r\rUnable to get Current path");
}

TEST_F(LastResortTest, UnderTheEntryAFailingHandlerIsShownAndTheFloaterGoesOn) {
    int ticks = 0;
    ui::Timer failing(nullptr, u"Timer", 1000, true);
    failing.onTimer = [&](platform::Component&) { throw platform::Error(u"Tick " + platform::intToText(++ticks)); };
    serveCurrentProgressApp();
    platform.widgetset.runLimitMs = 2500;
    platform.widgetset.answerNextDialog(ui::ModalResult::Ok);
    platform.widgetset.answerNextDialog(ui::ModalResult::Ok);

    EXPECT_EQ(KalvexFloater(), 0);
    std::vector<UString> shown;
    for (const ui::RecordedDialog& box : platform.widgetset.dialogs()) shown.push_back(box.text);
    EXPECT_EQ(shown, (std::vector<UString>{u"Ett oväntat fel inträffade!\r\rTick 1",
                                           u"Ett oväntat fel inträffade!\r\rTick 2"}));
    auto* floater = dynamic_cast<TKalvexFloaterFrm*>(ui::application().mainForm());
    ASSERT_NE(floater, nullptr);
    EXPECT_FALSE(ui::application().terminated());
    floater->Avsluta1.click();
    EXPECT_TRUE(ui::application().terminated());
}

}  // namespace
}  // namespace app::testing
