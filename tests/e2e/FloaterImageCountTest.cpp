// The floater's "Bilder" at a clinic whose images are also kept by a DICOM archive and in the folder of its intraoral
// sensor, both configured in the record database (fixtures/images-record.sql): the real archive of the DICOM test
// servers over the network and a folder of DICOM files under Wine's Z: drive. The clinic's day goes from a patient
// with images to one without and back; each count must be the shown patient's alone. On a day a second archive is
// down (fixtures/images-failing-record.sql), each count says so once and the others still count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <sstream>
#include <string>

#include "tests/e2e/FloaterWithDentalFixture.h"

namespace e2e {
namespace {

// Tolvan Tolvansson: 2 images in PATBILDER, 4 in the archive, 3 in the folder (2 under the number as written, 1
// under the number without its hyphen). Margareta Holmberg has none anywhere.
struct ShownPatient {
    const wchar_t* dentalCommand;
    const wchar_t* name;
    const wchar_t* imageCount;
};
constexpr ShownPatient kClinicDay[] = {
    {L"19121212-1212 Tolvan Tolvansson", L"Tolvan Tolvansson", L"9"},
    {L"19560412-3981 Margareta Holmberg", L"Margareta Holmberg", L"0"},
    {L"19121212-1212 Tolvan Tolvansson", L"Tolvan Tolvansson", L"9"},
};

class FloaterImageCountTest : public FloaterWithDentalTest {
protected:
    void SetUp() override {
        FloaterWithDentalTest::SetUp();
        if (!std::getenv("KF_TEST_ORTHANC") || !std::getenv("KF_TEST_DICOM_CLOSED") ||
            !std::getenv("KF_TEST_DICOM_DATA")) {
            GTEST_SKIP() << "no DICOM test servers (run-tests.sh starts them with tools/dicom/start-test-servers.sh)";
        }
        keepVisible();
        writeString(HKEY_CURRENT_USER, settingsKey(folder, L"DICOMSettings"), L"DICOMLocalAE", L"KFE2E");
    }

    // The number the "Bilder" box shows: the box is the parent of its title.
    static std::wstring imageCount(HWND window) {
        HWND title = childWithText(window, L"Bilder");
        return title ? windowText(GetParent(title)) : std::wstring();
    }
    static bool showsImageCount(HWND window, const std::wstring& count) {
        return waitUntil([&] { return imageCount(window) == count; }, 15000);
    }
    // Whether no box of the floater's shows within a moment (a bounded wait, not a measure).
    bool noBoxShows() const { return waitForDialog(floater->id(), 2000) == nullptr; }

    // The floater on the record database `record`, the dental system showing the day's first patient.
    HWND startClinicDay(const std::wstring& record) {
        useFixtureDatabases(record, L"images-dental");
        startDental(kClinicDay[0].dentalCommand);
        return startFloater();
    }
    // The dental system turns to `shown`, unless it shows that patient from the start.
    void turnTo(const ShownPatient& shown) {
        if (&shown != &kClinicDay[0]) switchDentalTo(shown.dentalCommand);
    }
    // The floater shows the patient with the count, and no box.
    void expectShown(HWND window, const ShownPatient& shown) {
        EXPECT_TRUE(showsText(window, shown.name));
        EXPECT_TRUE(showsImageCount(window, shown.imageCount)) << "shows " << narrow(imageCount(window));
        EXPECT_TRUE(noBoxShows()) << "a box shows: " << narrow(windowText(waitForDialog(floater->id(), 0)));
    }
};

// The box's text for the node that KF_TEST_DICOM_CLOSED names ("address port AETitle"), around the error's own text:
// "Det gick inte att ansluta till DICOM-servern: " with its address and AE title, and the warning at the end. The
// box breaks the line at each "\r" of the message (a dialog's text needs "\r\n").
std::wstring failureMessageStart() {
    std::istringstream node(std::getenv("KF_TEST_DICOM_CLOSED"));
    std::string address, port, aeTitle;
    node >> address >> port >> aeTitle;
    return L"Det gick inte att ansluta till DICOM-servern: " + std::wstring(address.begin(), address.end()) + L" - " +
           std::wstring(aeTitle.begin(), aeTitle.end()) + L"\r\n\r\n";
}
constexpr wchar_t kFailureMessageEnd[] =
    L"\r\n\r\nDetta inneb\u00e4r att patienten kan ha fler bilder som inte syns just nu";

// A connection to a port nobody listens on is not refused under Wine: it fails when the component's network time-out
// (30 seconds unless set) ends, and the box comes then.
constexpr DWORD kDownArchiveReportedWithinMs = 60000;

TEST_F(FloaterImageCountTest, BilderAddsTheArchiveAndTheFolderToTheRecordDatabaseForEachPatientShown) {
    HWND window = startClinicDay(L"images-record");
    ASSERT_NE(window, nullptr);
    for (const ShownPatient& shown : kClinicDay) {
        SCOPED_TRACE(narrow(shown.dentalCommand));
        turnTo(shown);
        expectShown(window, shown);
    }
    endFloater(window);
}

TEST_F(FloaterImageCountTest, AnArchiveThatIsDownIsReportedAtEachCountAndTheOtherSourcesStillCount) {
    const std::wstring messageStart = failureMessageStart();
    HWND window = startClinicDay(L"images-failing-record");
    ASSERT_NE(window, nullptr);
    for (const ShownPatient& shown : kClinicDay) {
        SCOPED_TRACE(narrow(shown.dentalCommand));
        turnTo(shown);
        HWND box = waitForDialog(floater->id(), kDownArchiveReportedWithinMs);
        ASSERT_NE(box, nullptr) << "the archive that is down was not reported";
        ASSERT_TRUE(waitUntil([&] { return childWithText(box, L"OK") != nullptr; }, 5000));
        bool named = false;
        std::wstring shownTexts;
        for (const std::wstring& text : childTexts(box)) {
            named = named || (text.starts_with(messageStart) && text.ends_with(kFailureMessageEnd) &&
                              text.size() > messageStart.size() + std::wcslen(kFailureMessageEnd));
            shownTexts += L"[" + text + L"] ";
        }
        EXPECT_TRUE(named) << "the box shows " << narrow(shownTexts);
        ASSERT_TRUE(pressButton(box, L"OK"));
        expectShown(window, shown);
    }
    endFloater(window);
}

}  // namespace
}  // namespace e2e
