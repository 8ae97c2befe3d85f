// The floater's start-up with its databases, seen from outside under Wine: against the demo databases no box
// appears; an unreachable database is reported by name and the floater closes; the progress application is
// started with its command line, or, when it runs, told what the start-up is doing; and once the start-up is over
// its connecting text is no longer on the screen, also when its window came late.
#include <gtest/gtest.h>
#include <shlobj.h>

#include "tests/e2e/FloaterE2eFixture.h"

namespace e2e {
namespace {

class FloaterStartupTest : public FloaterE2eTest {
protected:
    void TearDown() override {
        // A progress application started by a floater is no child of this test: end it through its window.
        endProgramsWithWindowOfClass(L"TProgressFormG4");
        DeleteFileW(suiteProgressApp().c_str());
        SetEnvironmentVariableW(L"KF_PROGRESS_LOG", nullptr);
        SetEnvironmentVariableW(L"KF_PROGRESS_WINDOW_DELAY_MS", nullptr);
        FloaterE2eTest::TearDown();
    }

    static std::wstring suiteProgressApp() {
        return shellFolder(CSIDL_APPDATA) + L"Mervanta\\Mervanta Suite\\VAVeredivaDidI4.exe";
    }
    // The progress application in the suite folder, logging to a file of the test's.
    std::wstring installProgressApp() {
        SHCreateDirectoryExW(nullptr, (shellFolder(CSIDL_APPDATA) + L"Mervanta\\Mervanta Suite").c_str(), nullptr);
        EXPECT_TRUE(CopyFileW((folder + L"VAVeredivaDidI4.exe").c_str(), suiteProgressApp().c_str(), FALSE));
        const std::wstring log = folder + L"progress-e2e.log";
        DeleteFileW(log.c_str());
        SetEnvironmentVariableW(L"KF_PROGRESS_LOG", log.c_str());
        return log;
    }
    // Starts the floater and waits for its window.
    HWND startFloater(std::optional<Process>& floater) {
        floater.emplace(floaterExe(), L"", folder);
        return waitForWindow(L"TKalvexFloaterFrm", nullptr, kStartTimeoutMs, floater->id());
    }
    // Once the floater has told the progress application to step back (and a moment for it to do so), no window
    // on the screen may still say that the start-up is connecting.
    static void expectConnectingTextGone(const std::wstring& log) {
        ASSERT_TRUE(waitUntil(
            [&] { return readUtf8File(log).find(L"MV_INACTIVATE_PROGRESSAPP") != std::wstring::npos; }, 20000))
            << "the progress application was never told to step back";
        pumpMessages(1000);
        const std::vector<HWND> showing = visibleWindowsShowing(kConnecting);
        EXPECT_TRUE(showing.empty()) << "still on the screen in " << showing.size() << " window(s)";
    }

    static constexpr const wchar_t* kConnecting = L"Ansluter till databasen, vänta...";
};

TEST_F(FloaterStartupTest, AgainstTheDemoDatabasesTheStartUpShowsNoBox) {
    keepVisible();
    std::optional<Process> floater;
    HWND window = startFloater(floater);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(waitUntil([&] { return IsWindowVisible(window) != FALSE; }, 5000));
    pumpMessages(2000);
    EXPECT_EQ(waitForDialog(floater->id(), 0), nullptr)
        << "a box appeared: " << windowText(waitForDialog(floater->id(), 0));
    closeFloater(window);
    EXPECT_EQ(floater->waitForExit(10000), std::optional<DWORD>(0));
}

TEST_F(FloaterStartupTest, AnUnreachableRecordDatabaseIsReportedByNameAndTheFloaterCloses) {
    writeDataProviderFile(dataLinks() + L"Unreachable.udl",
                          L"Provider=MSDASQL.1;Persist Security Info=False;User ID=tessel;Password=hemligt;"
                          L"Initial Catalog=Tessel32;Data Source=NoSuchSource");
    useDataProviders(L"Unreachable.udl", L"Kalvex.udl");
    Process floater(floaterExe(), L"", folder);
    HWND box = waitForDialog(floater.id(), kStartTimeoutMs);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(windowText(box), L"Information");
    const std::wstring expected =
        L"Det gick inte att ansluta till databasen NoSuchSource: Tessel32 med användarnamnet tessel";
    // The box's window can be found a moment before its text and buttons are made.
    const bool named = waitUntil(
        [&] {
            for (const std::wstring& text : childTexts(box)) {
                if (text.rfind(expected, 0) == 0) return true;
            }
            return false;
        },
        5000);
    EXPECT_TRUE(named) << "the box does not name the server, the database and the user";
    ASSERT_TRUE(waitUntil([&] { return childWithText(box, L"OK") != nullptr; }, 5000));
    ASSERT_TRUE(pressButton(box, L"OK"));

    EXPECT_EQ(floater.waitForExit(kStartTimeoutMs), std::optional<DWORD>(0));
    // It closed at its first showing, before it was ever placed: the designed position is what it saved.
    EXPECT_EQ(readString(HKEY_CURRENT_USER, floaterKey(), L"Formleft"), L"1075");
    EXPECT_EQ(readString(HKEY_CURRENT_USER, floaterKey(), L"Formtop"), L"97");
    DeleteFileW((dataLinks() + L"Unreachable.udl").c_str());
}

TEST_F(FloaterStartupTest, TheProgressApplicationIsStartedWithItsCommandLine) {
    const std::wstring log = installProgressApp();
    keepVisible();
    std::optional<Process> floater;
    HWND window = startFloater(floater);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntil([&] { return readUtf8File(log).find(L"COMMANDLINE") != std::wstring::npos; }, 20000))
        << "the progress application was not started";
    const std::wstring text = readUtf8File(log);
    EXPECT_NE(text.find(L"COMMANDLINE CAPTION=\"Ansluter till databasen\" STYLE=\"Windows\" "
                        L"STATUS=\"Ansluter till databasen, vänta...\" VER=102 CLIENTHWND="),
              std::wstring::npos)
        << std::string(text.begin(), text.end());
    EXPECT_NE(text.find(L" CLIENTPROC=0"), std::wstring::npos);
    expectConnectingTextGone(log);
    closeFloater(window);
    EXPECT_EQ(floater->waitForExit(10000), std::optional<DWORD>(0));
}

// The progress application makes its window only after the floater's start-up is over (a slow start on a busy
// computer); the request to step back reaches it all the same.
TEST_F(FloaterStartupTest, AProgressWindowThatComesAfterTheStartUpIsToldToStepBackToo) {
    const std::wstring log = installProgressApp();
    SetEnvironmentVariableW(L"KF_PROGRESS_WINDOW_DELAY_MS", L"5000");
    keepVisible();
    std::optional<Process> floater;
    HWND window = startFloater(floater);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntil([&] { return IsWindowVisible(window) != FALSE; }, 5000));
    // The floater shows its window once its start-up is over: the progress application has none yet.
    ASSERT_TRUE(topLevelWindowsOfClass(L"TProgressFormG4").empty()) << "the progress window came too early to be late";
    ASSERT_TRUE(waitUntil([&] { return readUtf8File(log).find(L"\nWINDOW\n") != std::wstring::npos; }, 30000))
        << "the progress application made no window";
    expectConnectingTextGone(log);
    const std::wstring text = readUtf8File(log);
    EXPECT_LT(text.find(L"\nWINDOW\n"), text.find(L"MV_INACTIVATE_PROGRESSAPP"));
    EXPECT_EQ(text.find(L"MV_ACTIVATE_PROGRESSAPP"), std::wstring::npos) << "nothing asked for the window again";
    closeFloater(window);
    EXPECT_EQ(floater->waitForExit(10000), std::optional<DWORD>(0));
}

TEST_F(FloaterStartupTest, ARunningProgressApplicationIsToldWhatTheStartUpDoesAndToStepBack) {
    const std::wstring log = installProgressApp();
    Process progress(suiteProgressApp(),
                     L"CAPTION=\"Tessel32\" STYLE=\"Windows\" STATUS=\"\" VER=102 CLIENTHWND=0 CLIENTPROC=0", folder);
    ASSERT_NE(waitForWindow(L"TProgressFormG4", nullptr, kStartTimeoutMs, progress.id()), nullptr);
    keepVisible();
    std::optional<Process> floater;
    HWND window = startFloater(floater);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return readUtf8File(log).find(L"MV_INACTIVATE_PROGRESSAPP") != std::wstring::npos; }, 20000));
    const std::wstring text = readUtf8File(log);
    const std::size_t tema = text.find(L"MV_SET_ACTIVE_TEMA Windows");
    const std::size_t caption = text.find(L"MV_SET_ACTIVE_CAPTION Ansluter till databasen");
    const std::size_t status = text.find(L"MV_SET_ACTIVE_STATUS Ansluter till databasen, vänta...");
    const std::size_t activate = text.find(L"MV_ACTIVATE_PROGRESSAPP ");
    // The start-up's version check of the progress application asks the update server first, and its progress
    // call ends with a step back of its own: the one that counts here follows the connecting text.
    const std::size_t inactivate = text.find(L"MV_INACTIVATE_PROGRESSAPP ", activate);
    ASSERT_NE(tema, std::wstring::npos);
    EXPECT_LT(tema, caption);
    EXPECT_LT(caption, status);
    EXPECT_LT(status, activate);
    EXPECT_LT(activate, inactivate);
    EXPECT_NE(inactivate, std::wstring::npos);
    expectConnectingTextGone(log);
    closeFloater(window);
    EXPECT_EQ(floater->waitForExit(10000), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace e2e
