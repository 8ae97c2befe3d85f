// Driving Tessel32: the go-to action, the tab double-clicks, the direct switch, starting Tessel32, and the number a
// second start of the program hands over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/PatientFixture.h"

namespace app::testing {
namespace {

using platform::UString;

class RecordSystemControlTest : public PatientFixture {
protected:
    // "tessel32.exe" in the program folder.
    void installTessel32() {
        std::ofstream(std::filesystem::path(platform::toUtf8(platform.fileSystem.current)) / "tessel32.exe") << "MZ";
    }
    const UString programFolder() const { return platform.fileSystem.current; }
};

TEST_F(RecordSystemControlTest, GoToWithOneRowUpdatesBringsTessel32ForwardAndRefreshes) {
    const auto tessel = startTessel32(true);
    TKalvexFloaterFrm& f = floater();
    f.RefreshPatient(u"19420218-1155", true);  // Gösta Åkerlund: the dental system holds the same data
    f.Label2.setCaption(u"marker");

    f.BitBtn1.click();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, patientMessages().SET_ACTIVE_PATIENT);
    EXPECT_EQ(received[0].wParam, patientParam(1004));
    EXPECT_EQ(received[0].lParam, 0);
    EXPECT_FALSE(platform.desktop.isIconic(tessel.application));  // restored
    EXPECT_EQ(f.Label2.caption(), u"Gösta Åkerlund");             // then refreshed
    EXPECT_TRUE(platform.shell.calls.empty());
}

TEST_F(RecordSystemControlTest, ARunningTessel32IsBroughtToTheTopAndTheFirstPagesWindowReceives) {
    const auto tessel = startTessel32();
    const auto cover = platform.desktop.createWindow({u"TForm", u"Annat program", 0, true, otherProcess});
    (void)cover;
    // A second pages window above the first: the window search finds it first.
    const auto upper = platform.desktop.createWindow({u"TPagesDlg", u"Annan", 0, true, otherProcess});
    std::vector<platform::WindowHandle> receivers;
    platform.desktop.setHandler(upper, [&](platform::MessageId, platform::WParam, platform::LParam) {
        receivers.push_back(upper);
        return platform::LResult{0};
    });
    TKalvexFloaterFrm& f = floater();
    f.RefreshPatient(u"19420218-1155", true);
    f.Panel1.dblClick();
    EXPECT_EQ(receivers.size(), 1u);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(platform.desktop.topLevelWindows().front(), tessel.application);
}

TEST_F(RecordSystemControlTest, GoToStartsTessel32WithTheNumberAsHandedIn) {
    installTessel32();
    TKalvexFloaterFrm& f = floater();
    f.RefreshPatient(u"194202181155", true);
    f.BitBtn1.click();
    ASSERT_EQ(platform.shell.calls.size(), 1u);
    const auto& call = platform.shell.calls[0];
    EXPECT_EQ(call.operation, u"open");
    EXPECT_EQ(call.file, programFolder() + u"tessel32.exe");
    EXPECT_EQ(call.parameters, u"PNR=194202181155");  // the start parameters are empty: nothing follows
    EXPECT_EQ(call.directory, programFolder());
    EXPECT_EQ(call.show, platform::ShowCommand::ShowNormal);

    storeSetting(u"TesselStartParameters", u"/klinik=3");
    f.BitBtn1.click();
    ASSERT_EQ(platform.shell.calls.size(), 2u);
    EXPECT_EQ(platform.shell.calls[1].parameters, u"PNR=194202181155 /klinik=3");
}

// A number handed over by another program or on the command line stays one argument of Tessel32's command line,
// whatever it holds; the start parameters are the user's own and follow as stored.
TEST_F(RecordSystemControlTest, TheNumberIsOneArgumentOfTessel32sCommandLine) {
    storeSetting(u"TesselStartParameters", u"/klinik=3 \"Kl 1\"");
    struct Case {
        UString number;
        UString commandLine;
    };
    const Case cases[] = {
        {u"19121212-1212", u"PNR=19121212-1212 /klinik=3 \"Kl 1\""},
        {u"1912 /admin", u"\"PNR=1912 /admin\" /klinik=3 \"Kl 1\""},
        {u"1912\" /admin \"", u"\"PNR=1912\\\" /admin \\\"\" /klinik=3 \"Kl 1\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TesselCommandLine(c.number), c.commandLine) << platform::toUtf8(c.number);
    }
}

TEST_F(RecordSystemControlTest, GoToWithoutTessel32OrItsProgramDoesNothingVisible) {
    TKalvexFloaterFrm& f = floater();
    f.RefreshPatient(u"19420218-1155", true);
    f.BitBtn1.click();
    EXPECT_TRUE(platform.shell.calls.empty());
    EXPECT_EQ(dialogCount(), 0u);
}

TEST_F(RecordSystemControlTest, GoToWithNoRowAskedAndAnsweredNoOnlyRefreshes) {
    startTessel32();
    installTessel32();
    TKalvexFloaterFrm& f = floater();
    f.RefreshPatient(u"199006307788", true);  // Sara Nyström: only in the dental system
    f.Label2.setCaption(u"marker");
    platform.widgetset.answerNextDialog(ui::ModalResult::No);
    f.BitBtn1.click();
    ASSERT_EQ(dialogCount(), 1u);
    EXPECT_EQ(lastDialogText(), u"Patienten finns ej i Tessel32!\r\rVill du lägga till den?");
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(platform.shell.calls.empty());
    EXPECT_EQ(f.Label2.caption(), u"19900630-7788");  // the same number refreshed
    EXPECT_EQ(RequestedPersonnr(), u"199006307788");
}

TEST_F(RecordSystemControlTest, GoToBeforeAnyLookupReportsTheFailure) {
    TKalvexFloaterFrm& f = floater();
    platform.widgetset.answerNextDialog(ui::ModalResult::Ok);
    f.GtillTessel321.click();
    ASSERT_EQ(dialogCount(), 1u);
    EXPECT_TRUE(lastDialogText().starts_with(u"Det gick inte att öppna aktuell patient!\r\r"))
        << platform::toUtf8(lastDialogText());
}

TEST_F(RecordSystemControlTest, GoToWithTwoRowsSendsNothing) {
    recordSql("INSERT INTO KUNDER (PATIENTNR, PERSONNR, F_RNAMN, EFTERNAMN) VALUES (2001, '420218-1155', 'G', 'Å');");
    startTessel32();
    TKalvexFloaterFrm& f = floater();
    f.RefreshPatient(u"420218-1155", true);
    f.BitBtn1.click();
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(f.Panel6.caption(), u"Det finns 2 pat med sökt persnr");
}

TEST_F(RecordSystemControlTest, DoubleClicksOpenTheirTabsForTheLastLookedUpPatient) {
    startTessel32();
    TKalvexFloaterFrm& f = floater();
    f.Panel1.dblClick();  // no lookup yet: nothing to open
    EXPECT_TRUE(received.empty());

    f.RefreshPatient(u"19650101-0013", true);
    struct Case {
        ui::Panel& box;
        platform::LParam tab;
    };
    const Case cases[] = {{f.Panel4, 0}, {f.Panel11, 6}, {f.Panel2, 2}, {f.Panel3, 5}, {f.Panel1, 7}};
    for (const Case& c : cases) {
        received.clear();
        c.box.dblClick();
        ASSERT_EQ(received.size(), 1u) << platform::toUtf8(c.box.name());
        EXPECT_EQ(received[0].message, patientMessages().SET_ACTIVE_FLIK);
        EXPECT_EQ(received[0].wParam, patientParam(1005));
        EXPECT_EQ(received[0].lParam, c.tab);
    }

    // While the tracking pass shows that no patient is found, the last lookup's row still counts.
    f.hide();
    f.Timer3Timer();
    ASSERT_EQ(f.Label2.caption(), u"(ingen hittad)");
    received.clear();
    f.Panel1.dblClick();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].wParam, patientParam(1005));

    // A lookup that found nobody names no patient: no tab of patient number 0 is opened.
    f.RefreshPatient(u"19990101-0000", true);
    ASSERT_EQ(f.Panel6.caption(), u"Patienten finns ej i Tessel32");
    received.clear();
    f.Panel1.dblClick();
    EXPECT_TRUE(received.empty());
}

TEST_F(RecordSystemControlTest, ADoubleClickStartsTessel32WhenItIsNotRunning) {
    installTessel32();
    TKalvexFloaterFrm& f = floater();
    f.RefreshPatient(u"19650101-0013", true);
    f.Panel4.dblClick();
    ASSERT_EQ(platform.shell.calls.size(), 1u);
    EXPECT_EQ(platform.shell.calls[0].parameters, u"PNR=19650101-0013");
}

class DirectSwitchTest : public RecordSystemControlTest {
protected:
    DirectSwitchTest() { storeSetting(u"ChangePatInTesselRealtime", u"-1"); }
};

TEST_F(DirectSwitchTest, SwitchesOncePerPatientAndAgainAfterAnother) {
    startTessel32();
    installTessel32();
    TKalvexFloaterFrm& f = floater();
    ASSERT_TRUE(f.BytlggtillpatientiBrisadirekt1.checked);
    EXPECT_EQ(f.LastSwitchedPatientNr, 0);

    f.RefreshPatient(u"19420218-1155", true);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, patientMessages().SET_ACTIVE_PATIENT);
    EXPECT_EQ(received[0].wParam, patientParam(1004));
    EXPECT_EQ(f.LastSwitchedPatientNr, 1004);

    f.RefreshPatient(u"19420218-1155", true);  // the same patient again: no second switch
    EXPECT_EQ(received.size(), 1u);

    f.RefreshPatient(u"19650101-0013", true);
    f.RefreshPatient(u"19420218-1155", true);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[1].wParam, patientParam(1005));
    EXPECT_EQ(received[2].wParam, patientParam(1004));
    EXPECT_EQ(f.LastSwitchedPatientNr, 1004);
    EXPECT_TRUE(platform.shell.calls.empty());
}

// A Tessel32 that hangs does not freeze the floater: each message is given up on and the floater goes on as when
// Tessel32 has no window to receive it, without a message box.
TEST_F(DirectSwitchTest, AHungTessel32IsGivenUpOnAndTheFloaterGoesOn) {
    const auto tessel = startTessel32();
    platform.desktop.setHung(otherProcess, true);
    TKalvexFloaterFrm& f = floater();

    f.RefreshPatient(u"19420218-1155", true);  // the direct switch
    EXPECT_EQ(f.LastSwitchedPatientNr, 1004);
    f.Label2.setCaption(u"marker");
    f.BitBtn1.click();  // the go-to, then its refresh
    EXPECT_EQ(f.Label2.caption(), u"Gösta Åkerlund");
    f.Panel1.dblClick();

    EXPECT_TRUE(received.empty());
    std::vector<platform::MessageId> givenUp;
    for (const auto& sent : platform.desktop.sentMessages()) {
        if (sent.target == tessel.pages && sent.givenUp) givenUp.push_back(sent.message);
    }
    const auto& ids = patientMessages();
    EXPECT_EQ(givenUp, (std::vector{ids.SET_ACTIVE_PATIENT, ids.SET_ACTIVE_PATIENT, ids.SET_ACTIVE_FLIK}));
    EXPECT_EQ(dialogCount(), 0u);
}

TEST_F(DirectSwitchTest, ANumberFromAnotherFloaterSwitchesNothingAndTessel32IsNeverStarted) {
    installTessel32();
    TKalvexFloaterFrm& f = floater();
    f.RefreshPatient(u"19420218-1155", true);  // not running: not started for a patient change
    EXPECT_TRUE(platform.shell.calls.empty());
    EXPECT_EQ(f.LastSwitchedPatientNr, 1004);

    startTessel32();
    EXPECT_EQ(handOver(u"19650101-0013"), 1);
    EXPECT_EQ(f.Label2.caption(), u"Per-Olof Ek");
    EXPECT_TRUE(received.empty());  // the hand-over passes the import flag clear
    EXPECT_EQ(f.LastSwitchedPatientNr, 1004);
}

TEST_F(RecordSystemControlTest, HandOverRefreshesOnlyLongerAndDifferentTexts) {
    TKalvexFloaterFrm& f = floater();
    f.RefreshPatient(u"19420218-1155", true);
    struct Case {
        UString text;
        bool refreshes;
    };
    const Case cases[] = {
        {u"", false},
        {u"12345", false},          // five characters
        {u"  12345 \t", false},     // five once trimmed
        {u"123456", true},          // six: looked up (and not found)
        {u"19420218-1155", false},  // exactly the number shown
        {u"194202181155", true},    // the same patient written without hyphen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.text));
        f.RefreshPatient(u"19420218-1155", true);
        f.Label2.setCaption(u"marker");
        EXPECT_EQ(handOver(c.text), 1);
        EXPECT_EQ(f.Label2.caption() != u"marker", c.refreshes);
    }
    EXPECT_EQ(f.CurrentPersonnr, u"19420218-1155");
    EXPECT_EQ(platform.desktop.atomCount(), 0);
    // Other messages are not taken as a hand-over.
    EXPECT_EQ(platform.desktop.sendMessage(f.windowHandle(), patientMessages().SET_ACTIVE_PATIENT, 0, 0), 0);
}

}  // namespace
}  // namespace app::testing
