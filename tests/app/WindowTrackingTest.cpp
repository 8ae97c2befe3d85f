// Finding the dental system's window, reading a personal identity number from its static texts, and the tracking
// pass that follows the patient shown there.
#include <gtest/gtest.h>

#include "app/WindowTracking.h"
#include "tests/app/PatientFixture.h"

namespace app::testing {
namespace {

using platform::SimulatedWindowSpec;
using platform::UString;

TEST(PersonnrTexts, DigitsHyphensAndATheTenthOfThirteen) {
    struct Case {
        UString text;
        bool personnr, date, reserve;
    };
    const Case cases[] = {
        {u"19560412-3981", true, true, false},   {u"19560412-A981", true, true, false},  // "A" the tenth character
        {u"1956041A-3981", false, false, false},                                         // "A" elsewhere
        {u"19560412-39A1", false, true, false},  {u"19560412-398A", false, true, false},
        {u"19560412 3981", false, true, false},  // a blank is no digit
        {u"20000229-1234", true, true, false},   // leap day of a leap year
        {u"19000229-1234", true, false, false},  // 1900 was no leap year
        {u"19560461-3981", true, false, false},  // day 61: a coordination number is no date
        {u"19560491-3981", true, false, false},  {u"19561301-3981", true, false, false},  // month 13
        {u"00000101-3981", true, false, false},                                           // year 0
        {u"19560400-3981", true, false, false},                                           // day 0
        {u"1956-412-3981", true, false, false},  // "-4" reads as a negative month
        {u"07129000-1234", true, false, true},   // reserve number: no date needed
        {u"07AB9000-1234", false, false, true},  {u"08129000-1234", true, false, false},
        {u"0712", true, false, false},           {u"", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.text));
        EXPECT_EQ(IsPersonnrText(c.text), c.personnr);
        EXPECT_EQ(IsDateText(c.text), c.date);
        EXPECT_EQ(IsReserveNumber(c.text), c.reserve);
    }
}

// Control characters, a lone surrogate, a non-character and digits that lead nowhere, as a window may hold.
UString binaryJunk() {
    return UString{char16_t{1}, char16_t{0xD800}, char16_t{0xFFFF}, u'7', char16_t{0x7F}, u'0', u'-', u'A', u' '};
}

TEST(PersonnrTexts, TheScanFindsTheLeftmostValidThirteenCharacterStretch) {
    struct Case {
        UString text;
        UString found;
    };
    const Case cases[] = {
        {u"19560412-3981", u"19560412-3981"},
        {u"Patient: 19560412-3981 Margareta Holmberg", u"19560412-3981"},
        {u"Holmberg 19560412-3981", u"19560412-3981"},
        {u"   19560412-3981\t\r\n", u"19560412-3981"},
        {u"19560412-3981 20010925-4402", u"19560412-3981"},  // leftmost wins
        {u"19560461-3981 20010925-4402", u"20010925-4402"},  // the invalid date is passed over
        {u"560412-3981", u""},                               // eleven characters: never looked at
        {u"Pnr 560412-3981 Holmberg", u""},
        {u"19560461-3981", u""},               // day 61
        {u"07129000-1234", u"07129000-1234"},  // reserve number
        {u"19560412-A981", u"19560412-A981"},
        {u"19560412-3A81", u""},
        {u"195604123981", u""},                // twelve characters
        {u"1956041239811", u"1956041239811"},  // thirteen digits with a date
        {binaryJunk() + u"19420218-1155" + binaryJunk(), u"19420218-1155"},
        {binaryJunk(), u""},
        {u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::toUtf8(FindPersonnrInText(c.text)), platform::toUtf8(c.found)) << platform::toUtf8(c.text);
    }
}

class WindowTrackingTest : public PatientFixture {
protected:
    platform::WindowHandle topLevel(const UString& title, bool visible = true) {
        return platform.desktop.createWindow({u"TForm", title, 0, visible, otherProcess});
    }
    platform::WindowHandle child(platform::WindowHandle parent, const UString& className, const UString& text) {
        return platform.desktop.createWindow({className, text, parent, true, otherProcess});
    }
};

TEST_F(WindowTrackingTest, OnlyStaticClassesAreReadAndTheLaterChildWins) {
    const auto window = topLevel(u"Kalvex Dental");
    child(window, u"Edit", u"20010925-4402");  // an edit box is not a static text
    child(window, u"Static", u"19560412-3981");
    const auto group = child(window, u"TPanel", u"");
    child(group, u"TStaticText", u"Patient 19781103-2394");  // deeper down, and later
    child(window, u"ThunderRT6static", u"ingen siffra");     // holds nothing: does not clear the find
    EXPECT_EQ(platform::toUtf8(FindPersonnrInWindow(window)), "19781103-2394");

    child(window, u"sTaTiC", u"19420218-1155");
    EXPECT_EQ(platform::toUtf8(FindPersonnrInWindow(window)), "19420218-1155");
}

TEST_F(WindowTrackingTest, TextsAreReadOnlyTo127Characters) {
    const auto window = topLevel(u"Kalvex Dental");
    // 114 + 13 = 127: the number ends exactly at the last character read.
    const auto label = child(window, u"Static", UString(114, u'x') + u"19560412-3981");
    EXPECT_EQ(platform::toUtf8(FindPersonnrInWindow(window)), "19560412-3981");
    platform.desktop.setWindowText(label, UString(115, u'x') + u"19560412-3981");
    EXPECT_EQ(FindPersonnrInWindow(window), u"");
}

TEST_F(WindowTrackingTest, FindWindowByTitleTakesTheLastVisibleMatch) {
    const auto lower = topLevel(u"Kalvex Dental - Journal");
    const auto upper = topLevel(u"KALVEX DENTAL - Kassa");  // created later: above the first
    topLevel(u"kalvex dental hidden", false);
    EXPECT_EQ(FindWindowByTitle(u"kalvex dental"), lower);  // enumerated last, so taken
    platform.desktop.moveToBottom(upper);
    EXPECT_EQ(FindWindowByTitle(u"Kalvex Dental"), upper);
    EXPECT_EQ(FindWindowByTitle(u""), 0u);
    EXPECT_EQ(FindWindowByTitle(u"Journal X"), 0u);
}

TEST_F(WindowTrackingTest, TitleSettingsAreTriedInOrderUntilTheFirstMissingNumber) {
    const auto second = topLevel(u"Tandvårdssystem Två");
    topLevel(u"Tandvårdssystem Tre");
    storeSetting(u"KalvexWindowTitle", u"Ingenting sådant");
    storeSetting(u"KalvexWindowTitles1", u"Tandvårdssystem Ett");
    storeSetting(u"KalvexWindowTitles3", u"Tandvårdssystem Tre");
    EXPECT_EQ(FindKalvexWindow(), 0u);  // 2 is absent, so 3 is never tried

    storeSetting(u"KalvexWindowTitles2", u"Två");
    EXPECT_EQ(FindKalvexWindow(), second);

    const auto kalvex = topLevel(u"Kalvex Dental");
    EXPECT_EQ(FindKalvexWindow(), kalvex);  // the dental system's own title comes first
}

TEST_F(WindowTrackingTest, WithoutSettingsAnyVisibleTitleWithKalvexCountsTheFloaterIncluded) {
    TKalvexFloaterFrm& f = floater();  // its caption "KalvexFloaterFrm" contains the word
    f.Timer3Timer();
    EXPECT_EQ(f.Panel6.caption(), u"Ingen patient hittad i Kalvex!");

    f.hide();
    f.Timer3Timer();
    EXPECT_EQ(f.Panel6.caption(), u"Kalvex är inte igång!");
}

TEST_F(WindowTrackingTest, NoDentalSystemShowsNotRunningAndClearsThePatient) {
    TKalvexFloaterFrm& f = floater();
    f.RefreshPatient(u"19420218-1155", true);  // locked: red bar
    ASSERT_EQ(f.Label1.caption(), u"Låst patient:");
    f.hide();  // otherwise its own title would count as the dental system's

    f.Timer3.setEnabled(true);
    platform.widgetset.advance(1000);
    EXPECT_FALSE(f.PersonFound);
    EXPECT_EQ(f.Panel6.caption(), u"Kalvex är inte igång!");
    EXPECT_EQ(f.Panel6.zIndex(), static_cast<int>(f.Panel6.parent()->children().size()) - 1);
    EXPECT_EQ(f.CoolTrayIcon1.hint(), u"Kalvex är inte igång!");
    EXPECT_EQ(f.CoolTrayIcon1.iconIndex(), 2);
    EXPECT_EQ(f.Label2.caption(), u"(ingen hittad)");
    EXPECT_EQ(f.Label1.caption(), u"Aktuell patient:");
    EXPECT_EQ(f.Label1.font().color, ui::colors::Black);
    EXPECT_EQ(f.Panel8.color(), ui::colors::BtnFace);
    EXPECT_EQ(f.CurrentPersonnr, u"");
    EXPECT_EQ(f.FoundPersonnr, u"");
    EXPECT_TRUE(f.Timer3.enabled());  // the next pass follows
    // The counts stay behind the message panel with their last values.
    EXPECT_EQ(f.Panel4.caption(), u"1");
}

TEST_F(WindowTrackingTest, DentalWindowWithoutANumberShowsNoPatient) {
    TKalvexFloaterFrm& f = floater();
    f.hide();
    dentalWindow({u"Ingen patient vald", u"560412-3981"});
    f.Timer3Timer();
    EXPECT_EQ(f.Panel6.caption(), u"Ingen patient hittad i Kalvex!");
    EXPECT_EQ(f.CoolTrayIcon1.hint(), u"Ingen patient hittad i Kalvex!");
    EXPECT_EQ(f.CoolTrayIcon1.iconIndex(), 2);
    EXPECT_EQ(f.Label2.caption(), u"(ingen hittad)");
}

TEST_F(WindowTrackingTest, AChangedNumberRefreshesOnceAndAnUnchangedOneNotAgain) {
    TKalvexFloaterFrm& f = floater();
    const auto window = dentalWindow({u"Journal", u"Patient: 19560412-3981"});
    f.Timer3Timer();
    EXPECT_TRUE(f.PersonFound);
    EXPECT_EQ(f.Label2.caption(), u"Margareta Holmberg");
    EXPECT_EQ(f.CurrentPersonnr, u"19560412-3981");
    EXPECT_EQ(f.FoundPersonnr, u"19560412-3981");

    // A second pass on the same number leaves the display alone: no lookup runs.
    f.Label2.setCaption(u"unchanged");
    f.Timer3Timer();
    EXPECT_EQ(f.Label2.caption(), u"unchanged");

    platform::WindowHandle label = 0;
    platform.desktop.enumChildWindows(window, [&](platform::WindowHandle c) {
        label = c;
        return true;
    });
    platform.desktop.setWindowText(label, u"Patient: 20010925-4402");
    f.Timer3Timer();
    EXPECT_EQ(f.Label2.caption(), u"Elin Sjöberg");

    // No patient in between: the same number counts as a change again.
    platform.desktop.setWindowText(label, u"");
    f.Timer3Timer();
    EXPECT_EQ(f.Label2.caption(), u"(ingen hittad)");
    platform.desktop.setWindowText(label, u"Patient: 20010925-4402");
    f.Timer3Timer();
    EXPECT_EQ(f.Label2.caption(), u"Elin Sjöberg");
}

TEST_F(WindowTrackingTest, ThirteenDigitsWithoutHyphenAreLookedUpOnEveryPass) {
    TKalvexFloaterFrm& f = floater();
    dentalWindow({u"1956041239811"});
    f.Timer3Timer();
    EXPECT_EQ(f.CurrentPersonnr, u"195604123-9811");  // shown with an inserted hyphen, so never equal to the find
    f.Label2.setCaption(u"marker");
    f.Timer3Timer();
    EXPECT_EQ(f.Label2.caption(), u"195604123-9811");
}

TEST_F(WindowTrackingTest, StartOfWorkShowsTheCommandLinePatientAndStartsTracking) {
    platform.systemInfo.arguments = {u"195604123981"};
    TKalvexFloaterFrm& f = floater();
    dentalWindow({u"20010925-4402"});
    platform.widgetset.advance(1000);
    EXPECT_EQ(f.Label2.caption(), u"Margareta Holmberg");
    EXPECT_EQ(RequestedPersonnr(), u"195604123981");
    EXPECT_TRUE(f.Timer3.enabled());
    platform.widgetset.advance(1000);  // the first tracking pass
    EXPECT_EQ(f.Label2.caption(), u"Elin Sjöberg");
}

// A copy the update check restarted gets "RESTARTING=1" first and the enciphered login last; it shows the patient its
// user asked for, and never takes the restart's parts for a patient number.
TEST_F(WindowTrackingTest, StartOfWorkAfterARestartReadsTheArgumentsTheUserGave) {
    platform.systemInfo.arguments = {u"RESTARTING=1", u"195604123981", u"ENCRYPTEDUSNAME=AAAAAAAAAAA=",
                                     u"ENCRYPTEDPWORD=AAAAAAAAAAA="};
    TKalvexFloaterFrm& f = floater();
    platform.widgetset.advance(1000);
    EXPECT_EQ(f.Label2.caption(), u"Margareta Holmberg");
    EXPECT_EQ(RequestedPersonnr(), u"195604123981");
}

TEST_F(WindowTrackingTest, StartOfWorkAfterARestartWithoutArgumentsLooksUpNoPatient) {
    platform.systemInfo.arguments = {u"RESTARTING=1", u"ENCRYPTEDUSNAME=AAAAAAAAAAA=", u"EncryptedPword=AAAAAAAAAAA="};
    RequestedPersonnr() = u"";
    TKalvexFloaterFrm& f = floater();
    platform.widgetset.advance(1000);
    EXPECT_EQ(RequestedPersonnr(), u"");
    EXPECT_EQ(f.CurrentPersonnr, u"");
    EXPECT_TRUE(f.Timer3.enabled());
}

}  // namespace
}  // namespace app::testing
