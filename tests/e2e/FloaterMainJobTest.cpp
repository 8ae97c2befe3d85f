// The floater's main job under Wine, with the dental practice system and Tessel32 stand-ins: following the patient
// of the dental system, switching Tessel32 along, a number handed over by a second start, a double-click on a
// count, and the unattended batch run. The demo databases are shared by these tests, and imports change them, so
// each test checks what holds whatever ran before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/e2e/FloaterE2eFixture.h"

namespace e2e {
namespace {

class FloaterMainJobTest : public FloaterE2eTest {
protected:
    void SetUp() override {
        FloaterE2eTest::SetUp();
        keepVisible();
        tesselLog = folder + L"tessel32-e2e.log";
        DeleteFileW(tesselLog.c_str());
        SetEnvironmentVariableW(L"KF_TESSEL_LOG", tesselLog.c_str());
    }
    void TearDown() override {
        dental.reset();
        tessel.reset();
        SetEnvironmentVariableW(L"KF_TESSEL_LOG", nullptr);
        FloaterE2eTest::TearDown();
    }

    // The dental practice system showing `patient` ("--none" for no patient).
    void startDental(const std::wstring& patient) {
        dental.emplace(folder + L"KalvexDental.exe", patient, folder);
        ASSERT_NE(waitForWindow(L"KalvexDentalJournal", nullptr, kStartTimeoutMs, dental->id()), nullptr);
    }
    // Changes the dental system's patient as a second start of it does.
    void switchDentalTo(const std::wstring& patient) {
        Process second(folder + L"KalvexDental.exe", patient, folder);
        ASSERT_EQ(second.waitForExit(kStartTimeoutMs), std::optional<DWORD>(0));
    }
    void startTessel() {
        tessel.emplace(folder + L"tessel32.exe", L"", folder);
        ASSERT_TRUE(waitUntil([&] { return readUtf8File(tesselLog).find(L"START") != std::wstring::npos; },
                              kStartTimeoutMs));
    }
    HWND startFloater(const std::wstring& arguments = L"") {
        floater.emplace(floaterExe(), arguments, folder);
        return waitForWindow(L"TKalvexFloaterFrm", nullptr, kStartTimeoutMs, floater->id());
    }
    // The text the floater shows in a child window that holds `text` now, waited for.
    static bool showsText(HWND window, const std::wstring& text, DWORD timeoutMs = 15000) {
        return waitUntil([&] { return childWithText(window, text) != nullptr; }, timeoutMs);
    }
    bool tesselReceived(const std::wstring& line, DWORD timeoutMs = 15000) {
        return waitUntil([&] { return readUtf8File(tesselLog).find(line) != std::wstring::npos; }, timeoutMs);
    }
    void endFloater(HWND window) {
        closeFloater(window);
        EXPECT_EQ(floater->waitForExit(10000), std::optional<DWORD>(0));
    }

    std::wstring tesselLog;
    std::optional<Process> dental;
    std::optional<Process> tessel;
    std::optional<Process> floater;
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
