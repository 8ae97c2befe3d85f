// The floater's "Bilder" with DICOM sources configured in the record database: PATBILDER's images plus those of
// every folder and server, a failing server reported while the others still count, and USEONLYDICOM.
#include <gtest/gtest.h>

#include "tests/app/PatientFixture.h"
#include "tests/dicom/DicomTestFiles.h"

namespace app::testing {
namespace {

using dicom::testing::TestImage;
using dicom::testing::writeTestImage;

class DicomImageCountTest : public PatientFixture {
protected:
    DicomImageCountTest() {
        const std::filesystem::path folder = root.path() / "dicom";
        writeTestImage(folder / "a.dcm", TestImage{u"19560412-3981"});
        writeTestImage(folder / "b.dcm", TestImage{u"195604123981"});
        writeTestImage(folder / "sub" / "c.dcm", TestImage{u"19560412-3981"});
        writeTestImage(folder / "other.dcm", TestImage{u"19781103-2394"});
        recordSql(
            "INSERT INTO DICOMDIRS (SORTIX, LOPNR, SERVERNAMN, AUTOCONNECT, INCLUDEINMOVE, DOSTORE, "
            "INCLUDEINBILDGRUPPERING, DICOMDIR, SUBDIRSSTYLE) VALUES (1, 1, 'Sensor', 'T', 'T', 'F', 'T', '" +
            folder.string() + "', 0);");
    }
};

TEST_F(DicomImageCountTest, TheFolderAddsThePatientsImagesToThoseOfTheRecordDatabase) {
    TKalvexFloaterFrm& f = floater();
    f.RefreshPatient(u"19560412-3981", true);
    EXPECT_EQ(f.Panel1.caption(), u"5") << "2 in PATBILDER, 3 in the folder";
    EXPECT_EQ(dialogCount(), 0u);
    f.RefreshPatient(u"19781103-2394", true);
    EXPECT_EQ(f.Panel1.caption(), u"2") << "1 in PATBILDER, 1 in the folder";
}

TEST_F(DicomImageCountTest, AServerThatCannotBeReachedIsReportedAndTheOthersStillCount) {
    // Port 9 (discard): nobody listens, the connection is refused at once.
    recordSql(
        "INSERT INTO DICOMSERVERS (SORTIX, LOPNR, SERVERNAMN, AUTOCONNECT, INCLUDEINMOVE, DOSTORE, REMOTEAE, "
        "SERVERADDRESS, SERVERPORT, TAG_QUERYLEVEL, GETOBJEKTAS) VALUES (0, 1, 'Arkiv', 'T', 'T', 'F', "
        "'ARKIV', '127.0.0.1', 9, 0, 0);");
    TKalvexFloaterFrm& f = floater();
    platform.widgetset.answerNextDialog(ui::ModalResult::Ok);
    f.RefreshPatient(u"19560412-3981", true);
    EXPECT_EQ(f.Panel1.caption(), u"5");
    ASSERT_EQ(dialogCount(), 1u);
    EXPECT_TRUE(lastDialogText().starts_with(u"Det gick inte att ansluta till DICOM-servern: 127.0.0.1 - ARKIV\r\r"))
        << platform::toUtf8(lastDialogText());
}

TEST_F(DicomImageCountTest, WithUseOnlyDicomOnlyTheSourcesCount) {
    TKalvexFloaterFrm& f = floater();
    f.UseOnlyDicom = true;
    f.RefreshPatient(u"19560412-3981", true);
    EXPECT_EQ(f.Panel1.caption(), u"3");
}

}  // namespace
}  // namespace app::testing
