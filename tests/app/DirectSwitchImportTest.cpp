// The direct switch for a patient the record database does not have yet: the lookup imports the patient from the
// dental system on the spot, shows the new row and has Tessel32 change to it, all without asking.
#include <gtest/gtest.h>

#include "tests/app/PatientFixture.h"

namespace app::testing {
namespace {

using platform::UString;

class DirectSwitchImportTest : public PatientFixture {
protected:
    DirectSwitchImportTest() {
        storeSetting(u"ChangePatInTesselRealtime", u"-1");
        storeSetting(u"AskIfNotPatFound", u"0");
    }
};

TEST_F(DirectSwitchImportTest, AMissingPatientIsAddedShownAndSwitchedToInTessel32) {
    startTessel32();
    TKalvexFloaterFrm& f = floater();
    ASSERT_TRUE(f.BytlggtillpatientiBrisadirekt1.checked);
    ASSERT_FALSE(f.Frgainnanpatientlggstill1.checked);

    f.RefreshPatient(u"19900630-7788", true);  // Sara Nyström is only in the dental system

    EXPECT_EQ(dialogCount(), 0u) << platform::toUtf8(lastDialogText());
    ASSERT_EQ(f.QGETPATNR.RecordCount(), 1);
    EXPECT_EQ(f.QGETPATNR.FieldByName(u"PATIENTNR").AsInteger(), 1006);
    EXPECT_EQ(f.QGETPATNR.FieldByName(u"PERSONNR").AsString(), u"19900630-7788");
    EXPECT_EQ(f.Label2.caption(), u"Sara Nyström");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, patientMessages().SET_ACTIVE_PATIENT);
    EXPECT_EQ(received[0].wParam, patientParam(1006));
    EXPECT_EQ(f.LastSwitchedPatientNr, 1006);

    // Looked up again she is found, not added a second time, and Tessel32 has her already.
    f.RefreshPatient(u"19900630-7788", true);
    EXPECT_EQ(f.QGETPATNR.RecordCount(), 1);
    EXPECT_EQ(f.QGETPATNR.FieldByName(u"PATIENTNR").AsInteger(), 1006);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(dialogCount(), 0u);
}

// The clinic's order: a patient the record database holds, then one it does not. The lookups of the first leave the
// record connection inside a transaction that has read; the second patient's number is then committed on the
// counter connection and the row written on the record connection, which that earlier read must not hold up.
TEST_F(DirectSwitchImportTest, AKnownPatientThenAMissingOneIsAddedAtOnce) {
    startTessel32();
    TKalvexFloaterFrm& f = floater();

    f.RefreshPatient(u"19560412-3981", true);  // Margareta Holmberg, in both databases
    ASSERT_EQ(f.QGETPATNR.RecordCount(), 1);
    EXPECT_EQ(f.LastSwitchedPatientNr, 1001);

    f.RefreshPatient(u"19900630-7788", true);  // Sara Nyström, only in the dental system

    EXPECT_EQ(dialogCount(), 0u) << platform::toUtf8(lastDialogText());
    ASSERT_EQ(f.QGETPATNR.RecordCount(), 1);
    EXPECT_EQ(f.QGETPATNR.FieldByName(u"PATIENTNR").AsInteger(), 1006);
    EXPECT_EQ(f.Label2.caption(), u"Sara Nyström");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].wParam, patientParam(1006));
    EXPECT_EQ(f.LastSwitchedPatientNr, 1006);

    // A number neither database knows is reported; back at the added patient, a tab opens for her.
    platform.widgetset.answerNextDialog(ui::ModalResult::Ok);
    f.RefreshPatient(u"19000101-0000", true);
    EXPECT_EQ(f.Panel6.caption(), u"Patienten finns ej i Tessel32");
    f.RefreshPatient(u"19900630-7788", true);
    received.clear();
    f.Panel1.dblClick();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, patientMessages().SET_ACTIVE_FLIK);
    EXPECT_EQ(received[0].wParam, patientParam(1006));
}

}  // namespace
}  // namespace app::testing
