// What every end-to-end test of the floater starts from: no floater running, the floater's settings removed except
// the DataProvider files of the demo databases (which run-e2e.sh made), and helpers to see the floater from outside.
#pragma once

#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>

#include "tests/e2e/WinHarness.h"

namespace e2e {

class FloaterE2eTest : public ::testing::Test {
protected:
    static constexpr DWORD kStartTimeoutMs = 30000;

    void SetUp() override {
        ASSERT_TRUE(topLevelWindowsOfClass(L"TKalvexFloaterFrm").empty()) << "a floater from an earlier test runs";
        deleteTree(HKEY_CURRENT_USER, L"SOFTWARE\\Mervanta");
        deleteTree(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Mervanta");
        useDataProviders(L"Tessel32.udl", L"Kalvex.udl");
    }
    void TearDown() override {
        // Every floater a test started has ended (or is ended by its Process); wait until its windows are gone.
        waitUntil([] { return topLevelWindowsOfClass(L"TKalvexFloaterFrm").empty(); }, 10000);
        // Every start-up checks the progress application's version and so may start it; it outlives the floater,
        // as it does at a clinic, and would hold the next test's progress link and the run's end.
        endProgramsWithWindowOfClass(L"TProgressFormG4");
    }

    std::wstring floaterKey() const { return settingsKey(folder, L"KalvexFloater"); }
    // Where the DataProvider files are.
    static std::wstring dataLinks() {
        return shellFolder(CSIDL_PROGRAM_FILES_COMMON) + L"System\\Ole DB\\Data Links\\";
    }
    void useDataProviders(const std::wstring& record, const std::wstring& dental) {
        writeString(HKEY_CURRENT_USER, settingsKey(folder, L"DataProvider"), L"DefaultDataProvider", record);
        writeString(HKEY_CURRENT_USER, settingsKey(folder, L"DataProvider"), L"KalvexDataProvider", dental);
    }
    // The floater stays visible: it would otherwise hide into the notification area a second after showing.
    void keepVisible() { writeString(HKEY_CURRENT_USER, floaterKey(), L"StartMinimized", L"0"); }

    static void closeFloater(HWND floater) { PostMessageW(floater, WM_CLOSE, 0, 0); }

    const std::wstring folder = thisProgramFolder();
};

}  // namespace e2e
