// The floater's main job under Wine, with the dental practice system and Tessel32 stand-ins: following the patient
// of the dental system, switching Tessel32 along, a number handed over by a second start, a double-click on a
// count, and the unattended batch run. The demo databases are shared by these tests, and imports change them, so
// each test checks what holds whatever ran before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/e2e/FloaterWithDentalFixture.h"

namespace e2e {
namespace {

class FloaterMainJobTest : public FloaterWithDentalTest {
protected:
    void SetUp() override {
        FloaterWithDentalTest::SetUp();
        keepVisible();
        tesselLog = folder + L"tessel32-e2e.log";
        DeleteFileW(tesselLog.c_str());
        SetEnvironmentVariableW(L"KF_TESSEL_LOG", tesselLog.c_str());
    }
    void TearDown() override {
        tessel.reset();
        SetEnvironmentVariableW(L"KF_TESSEL_LOG", nullptr);
        FloaterWithDentalTest::TearDown();
    }

    void startTessel() {
        tessel.emplace(folder + L"tessel32.exe", L"", folder);
        ASSERT_TRUE(
            waitUntil([&] { return readUtf8File(tesselLog).find(L"START") != std::wstring::npos; }, kStartTimeoutMs));
    }
    bool tesselReceived(const std::wstring& line, DWORD timeoutMs = 15000) {
        return waitUntil([&] { return readUtf8File(tesselLog).find(line) != std::wstring::npos; }, timeoutMs);
    }

    std::wstring tesselLog;
    std::optional<Process> tessel;
};

TEST_F(FloaterMainJobTest, APatientChangeInTheDentalSystemShowsThatPatient) {
    startDental(L"19560412-3981");
    HWND window = startFloater();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(showsText(window, L"Margareta Holmberg"));
    EXPECT_TRUE(showsText(window, L"Aktuell patient:"));

    switchDentalTo(L"19650101-0013");
    EXPECT_TRUE(showsText(window, L"Per-Olof Ek"));
    EXPECT_TRUE(showsText(window, L"Upplåst patient:"));  // locked, but unlocked for this clinic

    switchDentalTo(L"--none");
    EXPECT_TRUE(showsText(window, L"(ingen hittad)"));
    EXPECT_TRUE(showsText(window, L"Ingen patient hittad i Kalvex!"));
    endFloater(window);
}

TEST_F(FloaterMainJobTest, WithoutTheDentalSystemAVisibleFloaterFindsOnlyItsOwnWindow) {
    // No window title holds "Kalvex Dental", so every visible window whose title holds "Kalvex" qualifies: the
    // floater's own ("KalvexFloaterFrm"), which shows no patient.
    HWND window = startFloater();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(showsText(window, L"(ingen hittad)"));
    EXPECT_TRUE(showsText(window, L"Ingen patient hittad i Kalvex!"));
    endFloater(window);
}

TEST_F(FloaterMainJobTest, WithoutTheDentalSystemAFloaterInTheNotificationAreaSaysItIsNotRunning) {
    writeString(HKEY_CURRENT_USER, floaterKey(), L"StartMinimized", L"-1");
    HWND window = startFloater();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(showsText(window, L"Kalvex är inte igång!"));
    endFloater(window);
}

TEST_F(FloaterMainJobTest, TheDirectSwitchTakesTessel32ToThePatient) {
    writeString(HKEY_CURRENT_USER, floaterKey(), L"ChangePatInTesselRealtime", L"-1");
    writeString(HKEY_CURRENT_USER, floaterKey(), L"AskIfNotPatFound", L"0");
    startTessel();
    startDental(L"19560412-3981");
    HWND window = startFloater();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(tesselReceived(L"SET_ACTIVE_PATIENT wParam=1001 lParam=0"));
    switchDentalTo(L"20010925-4402");
    EXPECT_TRUE(tesselReceived(L"SET_ACTIVE_PATIENT wParam=1003 lParam=0"));
    endFloater(window);
}

// A clinic's morning on its embedded database, with databases of this test's own: the dental system shows a patient
// the record database holds, then one it does not. The direct switch adds the second at once (no wait, no box),
// with the next number of the counter, and Tessel32 follows; a tab opened afterwards is that patient's. A patient
// the dental system does not know either is reported and shown as missing, and a double-click then opens no tab of
// "patient 0".
TEST_F(FloaterMainJobTest, AKnownPatientThenAMissingOneIsAddedAndSwitchedToAtOnce) {
    useFixtureDatabases(L"story-record", L"story-dental");
    writeString(HKEY_CURRENT_USER, floaterKey(), L"ChangePatInTesselRealtime", L"-1");
    writeString(HKEY_CURRENT_USER, floaterKey(), L"AskIfNotPatFound", L"0");
    startTessel();
    startDental(L"19720315-4417");
    HWND window = startFloater();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(showsText(window, L"Ingrid Bergqvist"));
    EXPECT_TRUE(tesselReceived(L"SET_ACTIVE_PATIENT wParam=17 lParam=0"));
    pumpMessages(3000);  // a few tracking passes over the same patient, each reading inside the open transaction

    switchDentalTo(L"19851122-6658");
    // Well within the statement time-out: the add must not wait on anything of the floater's own.
    EXPECT_TRUE(tesselReceived(L"SET_ACTIVE_PATIENT wParam=42 lParam=0", 10000));
    EXPECT_TRUE(showsText(window, L"Anders Wikström", 5000));
    EXPECT_EQ(waitForDialog(floater->id(), 0), nullptr)
        << "a box appeared: " << windowText(waitForDialog(floater->id(), 0));

    // Unknown to the dental system too: the direct switch says so in a box.
    switchDentalTo(L"19000101-0000");
    HWND notice = waitForDialog(floater->id(), 15000);
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(waitUntil([&] { return childWithText(notice, L"OK") != nullptr; }, 5000));
    EXPECT_NE(childWithText(notice, L"Ingen patient med personnumret 19000101-0000 i Kalvex:s databas"), nullptr);
    ASSERT_TRUE(pressButton(notice, L"OK"));
    // The lookup ends once the box is closed: the number stands where the name stood.
    ASSERT_TRUE(showsText(window, L"19000101-0000"));
    EXPECT_TRUE(showsText(window, L"Patienten finns ej i Tessel32"));
    HWND box = GetParent(childWithText(window, L"Bilder"));
    ASSERT_NE(box, nullptr);
    PostMessageW(box, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 20));

    switchDentalTo(L"19851122-6658");
    ASSERT_TRUE(showsText(window, L"Anders Wikström"));
    PostMessageW(box, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 20));
    EXPECT_TRUE(tesselReceived(L"SET_ACTIVE_FLIK wParam=42 lParam=7")) << narrow(readUtf8File(tesselLog));
    // Tessel32 takes the messages in the order they were sent: the first double-click sent nothing.
    EXPECT_EQ(readUtf8File(tesselLog).find(L"SET_ACTIVE_FLIK wParam=0 "), std::wstring::npos);
    endFloater(window);
}

TEST_F(FloaterMainJobTest, ASecondStartWithANumberShowsThatPatient) {
    HWND window = startFloater();
    ASSERT_NE(window, nullptr);
    Process second(floaterExe(), L"19420218-1155", folder);
    EXPECT_EQ(second.waitForExit(kStartTimeoutMs), std::optional<DWORD>(0));
    EXPECT_TRUE(showsText(window, L"Gösta Åkerlund"));
    EXPECT_TRUE(showsText(window, L"Låst patient:"));
    endFloater(window);
}

TEST_F(FloaterMainJobTest, ADoubleClickOnBilderOpensTabSevenInTessel32) {
    startTessel();
    HWND window = startFloater(L"19560412-3981");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(showsText(window, L"Margareta Holmberg"));
    HWND title = childWithText(window, L"Bilder");
    ASSERT_NE(title, nullptr);
    HWND box = GetParent(title);
    PostMessageW(box, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 20));
    EXPECT_TRUE(tesselReceived(L"SET_ACTIVE_FLIK wParam=1001 lParam=7"));
    endFloater(window);
}

TEST_F(FloaterMainJobTest, AnUpdateAllRunWritesItsLogAndEnds) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring logPath = std::wstring(temp) + L"Kalvex2Ts32-logg.txt";
    DeleteFileW(logPath.c_str());

    Process batch(floaterExe(), L"UPDATE_ALL", folder);
    ASSERT_EQ(batch.waitForExit(120000), std::optional<DWORD>(0));

    std::ifstream in(std::filesystem::path(logPath), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << "no log was written";
    EXPECT_EQ(bytes.rfind("Kalvex to Tessel32 update started at ", 0), 0u);
    const std::size_t firstLineEnd = bytes.find("\r\n");
    ASSERT_NE(firstLineEnd, std::string::npos);
    EXPECT_EQ(bytes.substr(firstLineEnd + 2, firstLineEnd), std::string(firstLineEnd, '-'));
    EXPECT_NE(bytes.find("Ingen f\xF6r\xE4ndring p\xE5 19560412-3981\r\n"), std::string::npos);  // Windows-1252
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_EQ(bytes.find("ERROR"), std::string::npos);
}

}  // namespace
}  // namespace e2e
