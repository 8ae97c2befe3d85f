// The patient import on the demo databases: adding, updating, leaving alone, asking, and failing.
#include <gtest/gtest.h>

#include "platform/data/Transactions.h"
#include "tests/app/ImportFixture.h"

namespace app::testing {
namespace {

using platform::UString;
using Lines = std::vector<std::string>;

constexpr char kFailed[] = "Det gick inte att hämta personuppgifter från Kalvex!\r\r";

class PatientImportTest : public ImportFixture {};

// Sara Nyström is in the dental system only; her Address1 is blanks, so Address2 is taken.
TEST_F(PatientImportTest, AnUnknownPatientIsAddedWithTheNextNumberAndNoLogLine) {
    TKalvexFloaterFrm& f = createFloater();
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"199006307788", true), 1006) << ::testing::PrintToString(logLines(f));

    const Lines rows = kunderRows("19900630-7788");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0],
              "1006|19900630-7788|Sara|Nyström|1990-06-30 00:00:00|K|Box 1234|Lund|221 00||||072-444 55 66|"
              "sara.nystrom@example.se|T");
    EXPECT_EQ(value(databases.record, "SELECT COUNTER FROM FIELDCOUNTERS WHERE TABLENAME = 'Kunder'"), "1006");
    EXPECT_TRUE(f.ListBox1.items().empty());
    EXPECT_FALSE(f.showerrorlist);
    // The dental connection is always rolled back; the record connection's write is committed.
    EXPECT_FALSE(f.T4Database.InTransaction());
    EXPECT_FALSE(f.Database1.InTransaction());
}

TEST_F(PatientImportTest, NumbersAreLookedUpInTheirNormalisedForm) {
    addDentalPatient({.personalNo = "560412-3981"});
    struct Case {
        UString given;
        int result;
        Lines log;
    };
    const Case cases[] = {
        {u"5604123981", 1006, {}},                                       // ten digits, added under "560412-3981"
        {u"560412-3981", 1006, {"Ingen förändring på 560412-3981"}},     // the row just added
        {u"195604123981", 1001, {"Ingen förändring på 19560412-3981"}},  // twelve digits
        {u"19560412-3981", 1001, {"Ingen förändring på 19560412-3981"}},
        {u"1956-04123981", 0, {"Ingen patient med personnumret 1956-04123981 i Kalvex:s databas"}},
    };
    TKalvexFloaterFrm& f = createFloater();
    for (const Case& c : cases) {
        f.ListBox1.clear();
        EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(c.given, true), c.result) << platform::toUtf8(c.given);
        EXPECT_EQ(logLines(f), c.log) << platform::toUtf8(c.given);
    }
    EXPECT_EQ(kunderRows("560412-3981").size(), 1u);
    EXPECT_TRUE(kunderRows("5604123981").empty());
}

TEST_F(PatientImportTest, AnUnchangedRowIsNotWrittenAndQuietModeSaysSo) {
    countKunderUpdates();
    TKalvexFloaterFrm& f = createFloater();
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"19560412-3981", true), 1001);
    EXPECT_EQ(logLines(f), Lines{"Ingen förändring på 19560412-3981"});
    // Outside quiet mode: no question, no line, no box.
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"19560412-3981", false), 1001);
    EXPECT_EQ(f.ListBox1.count(), 1);
    EXPECT_TRUE(platform.widgetset.dialogs().empty());
    f.Database1.RollbackTrans();
    EXPECT_EQ(kunderUpdates(), 0);
    EXPECT_FALSE(f.T4Database.InTransaction());
}

// Johan Lindqvist has moved: his KUNDER row holds the old address.
TEST_F(PatientImportTest, QuietModeUpdatesAChangedRowWithoutAsking) {
    TKalvexFloaterFrm& f = createFloater();
    ASSERT_TRUE(f.Frgainnanpatientlggstill1.checked);
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"19781103-2394", true), 1002);
    EXPECT_EQ(logLines(f), Lines{"Uppdaterat 19781103-2394"});
    EXPECT_TRUE(platform.widgetset.dialogs().empty());
    EXPECT_EQ(kunderRows("19781103-2394"),
              Lines{"1002|19781103-2394|Johan|Lindqvist|1978-11-03 00:00:00|M|Hornsgatan 120|Stockholm|117 28|"
                    "08-765 43 21||08-555 01 02|073-987 65 43|johan.lindqvist@example.se|T"});
    EXPECT_FALSE(f.Database1.InTransaction());
    EXPECT_FALSE(f.T4Database.InTransaction());
}

TEST_F(PatientImportTest, TheUpdateQuestionAnsweredNoWritesNothingAndReturnsTheNumber) {
    countKunderUpdates();
    TKalvexFloaterFrm& f = createFloater();
    platform.widgetset.answerNextDialog(ui::ModalResult::No);
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"19781103-2394", false), 1002);

    ASSERT_EQ(platform.widgetset.dialogs().size(), 1u);
    const ui::RecordedDialog& question = platform.widgetset.dialogs()[0];
    EXPECT_EQ(question.title, u"Fråga");
    EXPECT_EQ(question.text,
              u"Patientens adressuppgifter har ändrats!\r\rVill du uppdatera Tessel32s databas med uppgifter från "
              u"Kalvex?");
    EXPECT_EQ(question.type, ui::DialogType::Confirmation);
    EXPECT_EQ(question.buttonCaptions, (std::vector<UString>{u"Ja", u"Nej"}));
    EXPECT_EQ(question.defaultButtonCaption, u"Nej");
    EXPECT_FALSE(f.Database1.InTransaction());
    EXPECT_FALSE(f.T4Database.InTransaction());
    EXPECT_EQ(kunderUpdates(), 0);
    EXPECT_TRUE(f.ListBox1.items().empty());
}

TEST_F(PatientImportTest, TheUpdateQuestionAnsweredYesOrSwitchedOffUpdates) {
    TKalvexFloaterFrm& f = createFloater();
    platform.widgetset.answerNextDialog(ui::ModalResult::Yes);
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"19781103-2394", false), 1002);
    EXPECT_EQ(value(databases.record, "SELECT ADRESS FROM KUNDER WHERE PATIENTNR = 1002"), "Hornsgatan 120");
    EXPECT_TRUE(f.ListBox1.items().empty());  // lines are for quiet mode only

    execute(databases.record, "UPDATE KUNDER SET ORT = 'Solna' WHERE PATIENTNR = 1002");
    f.Frgainnanpatientlggstill1.checked = false;
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"19781103-2394", false), 1002);
    EXPECT_EQ(platform.widgetset.dialogs().size(), 1u);
    EXPECT_EQ(value(databases.record, "SELECT ORT FROM KUNDER WHERE PATIENTNR = 1002"), "Stockholm");
}

// One difference in Margareta Holmberg's KUNDER row, made before the floater starts, and whether the quiet import
// sees a change.
struct ComparisonCase {
    const char* name;
    const char* change;
    bool changed;
};

class ImportComparisonTest : public ImportFixture, public ::testing::WithParamInterface<ComparisonCase> {};

TEST_P(ImportComparisonTest, ColumnsCompareExactly) {
    execute(databases.record, std::string("UPDATE KUNDER SET ") + GetParam().change + " WHERE PATIENTNR = 1001");
    countKunderUpdates();
    TKalvexFloaterFrm& f = createFloater();
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"19560412-3981", true), 1001);
    EXPECT_EQ(logLines(f),
              Lines{std::string(GetParam().changed ? "Uppdaterat " : "Ingen förändring på ") + "19560412-3981"});
    data::rollBackIfOpen(f.Database1);
    EXPECT_EQ(kunderUpdates(), GetParam().changed ? 1 : 0);
    if (!GetParam().changed) return;
    EXPECT_EQ(kunderRows("19560412-3981"),
              Lines{"1001|19560412-3981|Margareta|Holmberg|1956-04-12 00:00:00|K|Storgatan 14|Göteborg|411 38|"
                    "031-12 34 56|||070-123 45 67|margareta.holmberg@example.se|T"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportComparisonTest,
    ::testing::Values(ComparisonCase{"NullTitleEqualsEmpty", "TITEL = NULL", false},
                      ComparisonCase{"NullTelephoneEqualsEmpty", "TEL1NOT = NULL", false},
                      ComparisonCase{"LetterCaseIsAChange", "EFTERNAMN = 'holmberg'", true},
                      ComparisonCase{"TimeOfDayIsAChange", "FODELSEDAG = '1956-04-12 08:30:00'", true},
                      ComparisonCase{"OtherDayIsAChange", "FODELSEDAG = '1956-04-13 00:00:00'", true},
                      ComparisonCase{"MissingBirthDateIsAChange", "FODELSEDAG = NULL", true},
                      ComparisonCase{"UnsplitPostalCodeIsAChange", "POSTNR = '41138'", true},
                      ComparisonCase{"TrailingBlankIsAChange", "ADRESS = 'Storgatan 14 '", true},
                      ComparisonCase{"SexLetterIsAChange", "KON = 'M'", true},
                      ComparisonCase{"ActiveLetterIsAChange", "AKTIV = 'F'", true},
                      ComparisonCase{"LowerCaseActiveIsAChange", "AKTIV = 't'", true},
                      ComparisonCase{"EmailIsAChange", "EMAIL = 'MARGARETA.HOLMBERG@example.se'", true}),
    [](const ::testing::TestParamInfo<ComparisonCase>& info) { return info.param.name; });

TEST_F(PatientImportTest, WithoutABirthDateThePatientIsBornOnDayZeroAndStaysUnchanged) {
    addDentalPatient({.personalNo = "19991231-0001", .birthDate = "NULL"});
    TKalvexFloaterFrm& f = createFloater();
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"19991231-0001", true), 1006);
    EXPECT_EQ(
        value(databases.record, "SELECT strftime('%Y-%m-%d %H:%M:%S', FODELSEDAG) FROM KUNDER WHERE PATIENTNR = 1006"),
        "1899-12-30 00:00:00");
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"19991231-0001", true), 1006);
    EXPECT_EQ(logLines(f), Lines{"Ingen förändring på 19991231-0001"});
}

TEST_F(PatientImportTest, AnEmptyBirthDateOnBothSidesIsEqual) {
    execute(databases.dental, "UPDATE Patient SET BirthDate = NULL WHERE DisplayedPersonalNo = '19560412-3981'");
    execute(databases.record, "UPDATE KUNDER SET FODELSEDAG = NULL WHERE PATIENTNR = 1001");
    TKalvexFloaterFrm& f = createFloater();
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"19560412-3981", true), 1001);
    EXPECT_EQ(logLines(f), Lines{"Ingen förändring på 19560412-3981"});
}

TEST_F(PatientImportTest, BlankAddressLinesGiveNoAddressOnInsertAndAnEmptyOneOnUpdate) {
    addDentalPatient({.personalNo = "19991231-0002", .address1 = "  ", .address2 = " "});
    execute(databases.dental,
            "UPDATE Patient SET Address1 = '   ', Address2 = '' WHERE DisplayedPersonalNo = '19560412-3981'");
    TKalvexFloaterFrm& f = createFloater();
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"19991231-0002", true), 1006);
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"19560412-3981", true), 1001);
    EXPECT_EQ(value(databases.record, "SELECT ADRESS FROM KUNDER WHERE PATIENTNR = 1006"), "<null>");
    EXPECT_EQ(value(databases.record, "SELECT '[' || ADRESS || ']' FROM KUNDER WHERE PATIENTNR = 1001"), "[]");
}

TEST_F(PatientImportTest, SexAndActiveAreReadAsTheDentalSystemKeepsThem) {
    addDentalPatient({.personalNo = "19991231-0003", .active = "NULL", .sex = "1"});
    addDentalPatient({.personalNo = "19991231-0004", .active = "0", .sex = "0"});
    addDentalPatient({.personalNo = "19991231-0005", .active = "1", .sex = ""});
    TKalvexFloaterFrm& f = createFloater();
    for (const char16_t* number : {u"19991231-0003", u"19991231-0004", u"19991231-0005"}) {
        EXPECT_GT(f.AddOrEditPersonFromT4ToTessel32(number, true), 1005);
    }
    EXPECT_EQ(select(databases.record, "SELECT KON || AKTIV FROM KUNDER WHERE PATIENTNR > 1005 ORDER BY PERSONNR"),
              (Lines{"MF", "KF", "KT"}));
}

TEST_F(PatientImportTest, ANumberTheDentalSystemDoesNotKnowGivesZeroWithItsMessage) {
    TKalvexFloaterFrm& f = createFloater();
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"190001011234", true), 0);
    EXPECT_EQ(logLines(f), Lines{"Ingen patient med personnumret 19000101-1234 i Kalvex:s databas"});

    platform.widgetset.answerNextDialog(ui::ModalResult::Ok);
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"190001011234", false), 0);
    ASSERT_EQ(platform.widgetset.dialogs().size(), 1u);
    EXPECT_EQ(platform.widgetset.dialogs()[0].text, u"Ingen patient med personnumret 19000101-1234 i Kalvex:s databas");
    EXPECT_EQ(platform.widgetset.dialogs()[0].type, ui::DialogType::Information);
    EXPECT_FALSE(f.showerrorlist);
    EXPECT_FALSE(f.T4Database.InTransaction());
}

TEST_F(PatientImportTest, OfTwoRowsWithTheSameNumberTheFirstIsUpdated) {
    execute(databases.record,
            "INSERT INTO KUNDER (PATIENTNR, PERSONNR, F_RNAMN, EFTERNAMN, ADRESS) VALUES "
            "(2002, '19781103-2394', 'Johan', 'Lindqvist', 'Gamla vägen 1')");
    TKalvexFloaterFrm& f = createFloater();
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"19781103-2394", true), 1002);
    EXPECT_EQ(select(databases.record,
                     "SELECT PATIENTNR || ' ' || ADRESS FROM KUNDER WHERE PERSONNR = "
                     "'19781103-2394' ORDER BY PATIENTNR"),
              (Lines{"1002 Hornsgatan 120", "2002 Gamla vägen 1"}));
}

// The counter connection is down: the allocation gives up after its three attempts (on the virtual clock).
TEST_F(PatientImportTest, WithoutANewPatientNumberNoRowIsStoredAndTheImportFails) {
    TKalvexFloaterFrm& f = createFloater();
    f.lopnrDatabase.close();
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"19900630-7788", true), -1);
    EXPECT_TRUE(f.showerrorlist);
    EXPECT_EQ(logLines(f), Lines{std::string(kFailed) +
                                 "Inget nytt patientnummer kunde hämtas från FIELDCOUNTERS (Kunder, patientnr); "
                                 "patienten lades inte till."});
    EXPECT_TRUE(kunderRows("19900630-7788").empty());
    // The failed import ended its transactions: the next patient's commit holds that patient's work alone.
    EXPECT_FALSE(f.Database1.InTransaction());
    EXPECT_FALSE(f.T4Database.InTransaction());

    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"19781103-2394", true), 1002);
    EXPECT_FALSE(f.Database1.InTransaction());
    EXPECT_EQ(value(databases.record, "SELECT ADRESS FROM KUNDER WHERE PATIENTNR = 1002"), "Hornsgatan 120");
    EXPECT_TRUE(kunderRows("19900630-7788").empty());
}

// The record database refuses the write (as a row locked by another client would): the post fails.
TEST_F(PatientImportTest, AFailedWriteIsShownWithItsMessageOutsideQuietMode) {
    refuseKunderUpdates(1002);
    TKalvexFloaterFrm& f = createFloater();
    platform.widgetset.answerNextDialog(ui::ModalResult::Yes);
    platform.widgetset.answerNextDialog(ui::ModalResult::Ok);
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"19781103-2394", false), -1);
    EXPECT_TRUE(f.showerrorlist);
    ASSERT_EQ(platform.widgetset.dialogs().size(), 2u);
    const UString& text = platform.widgetset.dialogs()[1].text;
    EXPECT_EQ(text.rfind(u"Det gick inte att hämta personuppgifter från Kalvex!\r\r", 0), 0u) << platform::toUtf8(text);
    EXPECT_NE(text.find(kRefusal), UString::npos) << platform::toUtf8(text);
    EXPECT_TRUE(f.ListBox1.items().empty());
    EXPECT_FALSE(f.T4Database.InTransaction());
    EXPECT_FALSE(f.Database1.InTransaction());
    EXPECT_EQ(value(databases.record, "SELECT ADRESS FROM KUNDER WHERE PATIENTNR = 1002"), "Kungsgatan 3 B");
}

TEST_F(PatientImportTest, ALostDentalConnectionIsOneFailedImportNotAnEscapingError) {
    TKalvexFloaterFrm& f = createFloater();
    f.T4Database.close();
    EXPECT_EQ(f.AddOrEditPersonFromT4ToTessel32(u"19560412-3981", true), -1);
    EXPECT_EQ(logLines(f), Lines{std::string(kFailed) + "Operation is not allowed when the object is closed."});
    EXPECT_TRUE(f.showerrorlist);
}

}  // namespace
}  // namespace app::testing
