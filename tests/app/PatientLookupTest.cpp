// RefreshPatient on the demo databases: the lookup's three branches, the lock states, the counts and their failures,
// the hint and the showing of the floater.
#include <gtest/gtest.h>

#include "tests/app/PatientFixture.h"

namespace app::testing {
namespace {

using platform::UString;

class PatientLookupTest : public PatientFixture {
protected:
    bool messagePanelInFront(TKalvexFloaterFrm& f) { return f.Panel6.zIndex() > f.Panel5.zIndex(); }
};

TEST_F(PatientLookupTest, PrefixAndMissingHyphenAreNormalisedBeforeTheLookup) {
    struct Case {
        UString handed;
        UString requested;
    };
    const Case cases[] = {
        {u"pnr=195604123981", u"195604123981"},
        {u"195604123981", u"195604123981"},
        {u"19560412-3981", u"19560412-3981"},
        {u"560412-3981", u"560412-3981"},  // only the ten-digit stored form would differ; the demo has none
    };
    TKalvexFloaterFrm& f = floater();
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.handed));
        f.Label2.setCaption(u"");
        f.RefreshPatient(c.handed, true);
        EXPECT_EQ(RequestedPersonnr(), c.requested);
        EXPECT_EQ(f.Label2.caption(), u"Margareta Holmberg");
        EXPECT_TRUE(f.PersonFound);
    }
    EXPECT_EQ(dialogCount(), 0u);
}

TEST_F(PatientLookupTest, OneRowShowsNameCountsColoursAndHint) {
    TKalvexFloaterFrm& f = floater();
    f.RefreshPatient(u"19560412-3981", true);
    EXPECT_EQ(f.CurrentPersonnr, u"19560412-3981");
    EXPECT_EQ(f.Label2.caption(), u"Margareta Holmberg");
    EXPECT_EQ(f.CoolTrayIcon1.iconIndex(), 1);
    EXPECT_FALSE(messagePanelInFront(f));
    EXPECT_EQ(f.Label1.caption(), u"Aktuell patient:");  // PATLOCKED "F"
    EXPECT_EQ(f.Panel8.color(), ui::colors::BtnFace);

    struct Box {
        ui::Panel& panel;
        UString count;
        ui::Color colour;
    };
    const Box boxes[] = {
        {f.Panel4, u"3", ui::rgb(0, 255, 0)},      // registrations
        {f.Panel11, u"1", ui::rgb(0, 255, 0)},     // a letter through registration 2
        {f.Panel2, u"1", ui::rgb(0, 255, 255)},    // day notes
        {f.Panel3, u"0", ui::rgb(192, 192, 192)},  // no consultant day notes: silver
        {f.Panel1, u"2", ui::rgb(0, 255, 0)},      // images
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(platform::toUtf8(box.panel.name()));
        EXPECT_EQ(box.panel.caption(), box.count);
        EXPECT_EQ(box.panel.color(), box.colour);
    }
    EXPECT_EQ(f.CoolTrayIcon1.hint(),
              u"Margareta Holmberg\rAntal registreringar: 3\rAntal bilder: 2\rAntal daganteckningar: 1\r"
              u"Antal konsultdaganteckningar: 0");
    // The count queries stay open for the next refresh, the image count does not.
    EXPECT_TRUE(f.QANTALREG.Active());
    EXPECT_TRUE(f.QCHECKLOCKEDPATIENT.Active());
    EXPECT_FALSE(f.QANTALBILDER.Active());
    EXPECT_EQ(dialogCount(), 0u);
}

TEST_F(PatientLookupTest, NoRowShowsTheNumberAndTheMissingPatientMessage) {
    TKalvexFloaterFrm& f = floater();
    f.RefreshPatient(u"19560412-3981", true);
    f.RefreshPatient(u"199006307788", true);  // Sara Nyström is only in the dental system
    EXPECT_EQ(f.CurrentPersonnr, u"19900630-7788");
    EXPECT_EQ(f.Label2.caption(), u"19900630-7788");
    EXPECT_EQ(f.Panel6.caption(), u"Patienten finns ej i Tessel32");
    EXPECT_TRUE(messagePanelInFront(f));
    EXPECT_EQ(f.CoolTrayIcon1.hint(), u"Patienten finns ej i Tessel32");
    EXPECT_EQ(f.CoolTrayIcon1.iconIndex(), 0);
    EXPECT_EQ(f.Label1.caption(), u"Aktuell patient:");
}

TEST_F(PatientLookupTest, TwoRowsShowTheSearchValueAndTheirNumber) {
    // The same patient stored in the ten-digit form too: the ten-digit search finds both.
    recordSql(
        "INSERT INTO KUNDER (PATIENTNR, PERSONNR, F_RNAMN, EFTERNAMN, PATLOCKED) "
        "VALUES (2001, '560412-3981', 'Margareta', 'Holmberg', 'F');");
    TKalvexFloaterFrm& f = floater();
    f.RefreshPatient(u"19560412-3981", true);
    const UString hintBefore = f.CoolTrayIcon1.hint();
    f.RefreshPatient(u"5604123981", true);
    EXPECT_EQ(f.Label2.caption(), u"%560412-3981%");
    EXPECT_EQ(f.Panel6.caption(), u"Det finns 2 pat med sökt persnr");
    EXPECT_TRUE(messagePanelInFront(f));
    EXPECT_EQ(f.CoolTrayIcon1.iconIndex(), 0);
    EXPECT_EQ(f.CoolTrayIcon1.hint(), hintBefore);  // not changed by this branch
}

TEST_F(PatientLookupTest, LockStatesFollowPatlockedAndThisClinicsUnlocking) {
    // One patient per case; the clock stands at noon on 1 May 2026.
    recordSql(
        "INSERT INTO KUNDER (PATIENTNR, PERSONNR, F_RNAMN, EFTERNAMN, PATLOCKED) VALUES "
        "(3001, '19700101-0001', 'A', 'Open', 'T'),"
        "(3002, '19700101-0002', 'B', 'Ended', 'T'),"
        "(3003, '19700101-0003', 'C', 'Ending', 'T'),"
        "(3004, '19700101-0004', 'D', 'Elsewhere', 'T'),"
        "(3005, '19700101-0005', 'E', 'Never', 'T'),"
        "(3006, '19700101-0006', 'F', 'Free', 'F'),"
        "(3007, '19700101-0007', 'G', 'Unset', NULL),"
        "(3008, '19700101-0008', 'H', 'Blank', '');"
        "INSERT INTO UNLOCKEDKLINIKER (PATIENTNR, KLINIKNR, SLUTDATUM) VALUES "
        "(3001, 0, NULL), (3002, 0, '2026-05-01 11:59:00'), (3003, 0, '2026-05-01 12:01:00'),"
        "(3004, 7, NULL), (3006, 7, '2020-01-01 00:00:00'), (3007, 0, '2020-01-01 00:00:00');");
    platform.systemInfo.time = platform::LocalTime{2026, 5, 1, 12, 0, 0, 0};

    enum State { Normal, Locked, Unlocked };
    struct Case {
        UString personnr;
        State state;
    };
    const Case cases[] = {
        {u"19700101-0001", Unlocked},  // unlocked for clinic 0 without an end
        {u"19700101-0002", Locked},    // the unlocking ended a minute ago
        {u"19700101-0003", Unlocked},  // ends in a minute
        {u"19700101-0004", Locked},    // unlocked for another clinic only
        {u"19700101-0005", Locked},    // no unlocking at all
        {u"19700101-0006", Normal},   {u"19700101-0007", Normal},
        {u"19700101-0008", Normal},   {u"19650101-0013", Unlocked},  // the demo's Per-Olof Ek
        {u"19420218-1155", Locked},                                  // the demo's Gösta Åkerlund
    };
    TKalvexFloaterFrm& f = floater();
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.personnr));
        f.RefreshPatient(c.personnr, true);
        switch (c.state) {
            case Normal:
                EXPECT_EQ(f.Label1.caption(), u"Aktuell patient:");
                EXPECT_EQ(f.Panel8.color(), ui::colors::BtnFace);
                EXPECT_EQ(f.Label1.font().color, ui::colors::Black);
                break;
            case Locked:
                EXPECT_EQ(f.Label1.caption(), u"Låst patient:");
                EXPECT_EQ(f.Panel8.color(), ui::rgb(255, 0, 0));
                EXPECT_EQ(f.Label1.font().color, ui::colors::White);
                break;
            case Unlocked:
                EXPECT_EQ(f.Label1.caption(), u"Upplåst patient:");
                EXPECT_EQ(f.Panel8.color(), ui::rgb(0, 128, 0));
                EXPECT_EQ(f.Label1.font().color, ui::colors::White);
                break;
        }
    }
    EXPECT_EQ(dialogCount(), 0u);
}

TEST_F(PatientLookupTest, AFailingCountLeavesItsBoxAsItWasWhileTheOthersUpdate) {
    TKalvexFloaterFrm& f = floater();
    f.RefreshPatient(u"19650101-0013", true);  // Per-Olof Ek: one of each
    ASSERT_EQ(f.Panel2.caption(), u"1");
    ASSERT_EQ(f.Panel3.caption(), u"1");
    recordSqlThroughFloater(u"DROP TABLE PATDAGANT");

    platform.widgetset.answerNextDialog(ui::ModalResult::Ok);
    f.RefreshPatient(u"19560412-3981", true);
    ASSERT_EQ(dialogCount(), 1u);
    const UString text = lastDialogText();
    const UString sentence = u"Det gick inte att kontrollera antal Daganteckningar!\r\r";
    EXPECT_TRUE(text.starts_with(sentence)) << platform::toUtf8(text);
    EXPECT_GT(text.size(), sentence.size());  // the database's own words follow
    EXPECT_EQ(f.Panel2.caption(), u"1");      // the previous patient's
    EXPECT_EQ(f.Panel2.color(), ui::rgb(0, 255, 255));
    EXPECT_EQ(f.Panel3.caption(), u"0");  // the others show Margareta Holmberg
    EXPECT_EQ(f.Panel3.color(), ui::rgb(192, 192, 192));
    EXPECT_EQ(f.Panel11.caption(), u"1");
    EXPECT_EQ(f.Panel1.caption(), u"2");
    EXPECT_EQ(f.Panel4.caption(), u"3");
    EXPECT_EQ(f.CoolTrayIcon1.hint(),
              u"Margareta Holmberg\rAntal registreringar: 3\rAntal bilder: 2\rAntal daganteckningar: 1\r"
              u"Antal konsultdaganteckningar: 0");
}

TEST_F(PatientLookupTest, AFailingLookupIsReportedAndEndsTheRefresh) {
    TKalvexFloaterFrm& f = floater();
    f.RefreshPatient(u"19560412-3981", true);
    recordSqlThroughFloater(u"DROP TABLE KUNDER");
    platform.widgetset.answerNextDialog(ui::ModalResult::Ok);
    f.RefreshPatient(u"20010925-4402", true);
    ASSERT_EQ(dialogCount(), 1u);
    EXPECT_TRUE(lastDialogText().starts_with(u"Det gick inte att öppna tabellen KUNDER!\r\r"))
        << platform::toUtf8(lastDialogText());
    // The numbers were taken before the lookup; the display keeps the previous patient.
    EXPECT_EQ(f.CurrentPersonnr, u"20010925-4402");
    EXPECT_EQ(RequestedPersonnr(), u"20010925-4402");
    EXPECT_EQ(f.Label2.caption(), u"Margareta Holmberg");
}

TEST_F(PatientLookupTest, UseOnlyDicomCountsNoStoredImages) {
    TKalvexFloaterFrm& f = floater();
    f.UseOnlyDicom = true;
    f.RefreshPatient(u"19560412-3981", true);
    EXPECT_EQ(f.Panel1.caption(), u"0");  // PATBILDER holds two; the demo configures no DICOM source
    EXPECT_EQ(f.Panel1.color(), ui::rgb(192, 192, 192));
    EXPECT_EQ(f.Panel4.caption(), u"3");
}

TEST_F(PatientLookupTest, OlderSchemaCountsLettersByPatient) {
    recordSql("INSERT INTO REMISS (LOPNR, PATIENTNR) VALUES (10, 1003), (11, 1003);");
    TKalvexFloaterFrm& f = floater();
    f.RefreshPatient(u"20010925-4402", true);
    EXPECT_EQ(f.Panel11.caption(), u"0");  // letters point at registrations from version 5 on
    f.useOlderLettersCount();
    f.RefreshPatient(u"20010925-4402", true);
    EXPECT_EQ(f.Panel11.caption(), u"2");
}

TEST_F(PatientLookupTest, APatientChangeShowsTheHiddenFloaterOnlyWhenSoSet) {
    TKalvexFloaterFrm& f = floater();
    f.hide();
    f.RefreshPatient(u"19560412-3981", true);
    EXPECT_TRUE(f.visible());

    f.Visaformulrvidbyteavpatient1.click();
    ASSERT_FALSE(f.Visaformulrvidbyteavpatient1.checked);
    f.hide();
    f.RefreshPatient(u"20010925-4402", true);
    EXPECT_FALSE(f.visible());
}

}  // namespace
}  // namespace app::testing
