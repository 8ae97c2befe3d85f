// Positioning, the first showing, the start of work one second later, dragging, minimising and closing.
#include <gtest/gtest.h>

#include "app/FloaterPosition.h"
#include "app/KalvexFloater.h"
#include "tests/app/FloaterFixture.h"

namespace app::testing {
namespace {

using platform::UString;

class FloaterLifecycleTest : public FloaterFixture {};

TEST(FloaterPosition, StoredEdgesArePulledBackOnlyAtTheFarSide) {
    struct Case {
        UString stored;
        int screen;
        int floater;
        int edge;
    };
    const Case cases[] = {
        {u"100", 1920, 240, 100},    // where it was left
        {u"1800", 1920, 240, 1680},  // partly beyond the right edge: flush with it
        {u"2500", 1920, 240, 1680},  // left on a second monitor to the right: back at the main screen's edge
        {u"-50", 1080, 96, -50},     // above the top edge: stays there
        {u"ERROR", 1920, 240, 840},  // never stored: centred
        {u"12a", 1081, 97, 492},     // not a whole number: centred, halves whole-numbered (540 - 48)
        {u"", 1920, 240, 840},
        // Edges no floater on a screen left behind are held to the 16-bit range first, so nothing overflows.
        {u"2147483647", 1920, 240, 1680},
        {u"-2147483648", 1080, 96, -32768},
        {u"32767", 1920, 240, 1680},
        {u"-32769", 1080, 96, -32768},
        {u"-32768", 1080, 96, -32768},
        {u"2147483648", 1920, 240, 840},  // beyond an int: not a whole number the floater could have stored
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placeFloaterEdge(c.stored, c.screen, c.floater), c.edge) << platform::toUtf8(c.stored);
    }
}

TEST_F(FloaterLifecycleTest, FirstStartOnAFreshComputerCentresStaysOnTopAndMinimisesToTheTrayASecondLater) {
    TKalvexFloaterFrm& f = startFloater();
    EXPECT_EQ(f.left(), 1920 / 2 - 240 / 2);
    EXPECT_EQ(f.top(), 1080 / 2 - 96 / 2);
    EXPECT_TRUE(f.stayOnTop());
    EXPECT_TRUE(f.Alltidverst1.checked);
    EXPECT_TRUE(f.visible());

    platform.widgetset.advance(999);
    EXPECT_FALSE(ui::application().minimized());
    platform.widgetset.advance(1);
    EXPECT_TRUE(ui::application().minimized());
    EXPECT_FALSE(f.visible());  // hidden into the notification area
    EXPECT_FALSE(f.Timer2.enabled());

    f.CoolTrayIcon1.click();
    EXPECT_FALSE(ui::application().minimized());
    EXPECT_TRUE(f.visible());
}

TEST_F(FloaterLifecycleTest, WithoutStartMinimisedTheFloaterStaysAndTheMinusButtonMinimisesToTheTaskbar) {
    storeSetting(u"StartMinimized", u"0");
    TKalvexFloaterFrm& f = startFloater(5000);
    EXPECT_FALSE(ui::application().minimized());
    f.Button2.click();
    EXPECT_TRUE(ui::application().minimized());
    EXPECT_TRUE(f.visible());  // minimised with the application, not hidden into the tray
}

TEST_F(FloaterLifecycleTest, StoredStayOnTopOffIsAppliedAtTheFirstShowing) {
    storeSetting(u"StayOnTop", u"0");
    TKalvexFloaterFrm& f = startFloater();
    EXPECT_FALSE(f.stayOnTop());
    EXPECT_FALSE(f.Alltidverst1.checked);
}

TEST_F(FloaterLifecycleTest, PositionIsSavedOnCloseAndUsedAtTheNextStart) {
    {
        TKalvexFloaterFrm& f = startFloater();
        f.setBounds(300, 200, f.width(), f.height());
        f.Button1.click();
        EXPECT_TRUE(ui::application().terminated());
    }
    EXPECT_EQ(storedSetting(u"Formleft"), std::optional<UString>(u"300"));
    EXPECT_EQ(storedSetting(u"Formtop"), std::optional<UString>(u"200"));
}

TEST_F(FloaterLifecycleTest, StoredPositionPlacesTheFloaterAtCreation) {
    storeSetting(u"Formleft", u"1900");
    storeSetting(u"Formtop", u"-20");
    TKalvexFloaterFrm& f = createFloater();
    EXPECT_EQ(f.left(), 1920 - 240);
    EXPECT_EQ(f.top(), -20);
}

// The whole way from the stored text to a dragged floater, under the sanitizers: nothing overflows.
TEST_F(FloaterLifecycleTest, StoredEdgesAtTheLimitsOfAnIntPlaceTheFloaterWithinTheRange) {
    storeSetting(u"Formleft", u"-2147483648");
    storeSetting(u"Formtop", u"2147483647");
    TKalvexFloaterFrm& f = startFloater();
    EXPECT_EQ(f.left(), -32768);
    EXPECT_EQ(f.top(), 1080 - 96);

    ui::ShiftState held;
    held.left = true;
    f.Panel8.mouseDown(ui::MouseButton::Left, held, 10, 10);
    f.Panel8.mouseMove(held, 0, 20);
    EXPECT_EQ(f.left(), -32778);
    EXPECT_EQ(f.top(), 1080 - 96 + 10);
}

TEST_F(FloaterLifecycleTest, AFailedStartUpClosesTheFloaterAtItsFirstShowing) {
    TKalvexFloaterFrm& f = createFloater();
    f.closeNow = true;
    f.show();
    EXPECT_FALSE(f.visible());
    EXPECT_TRUE(ui::application().terminated());
    EXPECT_FALSE(f.Timer2.enabled());
    EXPECT_TRUE(storedSetting(u"Formleft").has_value());
}

TEST_F(FloaterLifecycleTest, LaterShowingsDoNotRepeatTheFirstShowingsWork) {
    TKalvexFloaterFrm& f = startFloater(1000);
    f.setBounds(10, 10, f.width(), f.height());
    f.Visaformulr1.click();
    EXPECT_EQ(f.left(), 10);
    EXPECT_FALSE(f.Timer2.enabled());
}

TEST_F(FloaterLifecycleTest, DraggingWithTheLeftButtonMovesTheFloaterByTheMouseMovement) {
    TKalvexFloaterFrm& f = startFloater();
    const int left = f.left();
    const int top = f.top();
    ui::ShiftState held;
    held.left = true;

    f.Panel8.mouseDown(ui::MouseButton::Left, held, 10, 10);
    f.Panel8.mouseMove(held, 15, 7);
    EXPECT_EQ(f.left(), left + 5);
    EXPECT_EQ(f.top(), top - 3);

    f.Panel8.mouseMove(ui::ShiftState{}, 40, 40);  // button released: no move
    EXPECT_EQ(f.left(), left + 5);

    // Titles of the count boxes and the buttons do not drag.
    f.Label4.mouseDown(ui::MouseButton::Left, held, 1, 1);
    f.Label4.mouseMove(held, 30, 30);
    f.Button1.mouseMove(held, 30, 30);
    EXPECT_EQ(f.left(), left + 5);
    EXPECT_EQ(f.top(), top - 3);
}

TEST_F(FloaterLifecycleTest, RightClickAnywhereOpensTheSettingsMenuAndTheTrayIconItsOwn) {
    TKalvexFloaterFrm& f = startFloater();
    EXPECT_TRUE(f.Label4.contextPopup(2, 2));
    EXPECT_TRUE(f.Panel6.contextPopup(2, 2));
    f.CoolTrayIcon1.rightClick(100, 100);
    ASSERT_EQ(platform.widgetset.popups().size(), 3u);
    EXPECT_EQ(platform.widgetset.popups()[0].menu, &f.PopupMenu2);
    EXPECT_EQ(platform.widgetset.popups()[1].menu, &f.PopupMenu2);
    EXPECT_EQ(platform.widgetset.popups()[2].menu, &f.PopupMenu1);
}

TEST_F(FloaterLifecycleTest, TheEntryRunsTheFloaterUntilItIsClosed) {
    serveCurrentProgressApp();
    platform.widgetset.runLimitMs = 3000;
    EXPECT_EQ(KalvexFloater(), 0);
    auto* floater = dynamic_cast<TKalvexFloaterFrm*>(ui::application().mainForm());
    ASSERT_NE(floater, nullptr);
    EXPECT_EQ(ui::application().title(), u"Mervanta Kalvex-koppling");
    EXPECT_TRUE(floater->everShown());
    EXPECT_TRUE(ui::application().minimized());
    floater->Avsluta1.click();
    EXPECT_TRUE(ui::application().terminated());
    EXPECT_TRUE(storedSetting(u"Formleft").has_value());
}

}  // namespace
}  // namespace app::testing
