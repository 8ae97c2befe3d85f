// What the end-to-end tests of the floater's main job start from: the floater and the dental practice system's
// stand-in as processes of the test, and databases of a test's own (made by make-fixtures.sh) in place of the demo's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/FloaterE2eFixture.h"

namespace e2e {

class FloaterWithDentalTest : public FloaterE2eTest {
protected:
    void TearDown() override {
        dental.reset();
        for (const std::wstring& file : fixtureDataProviders_) DeleteFileW(file.c_str());
        FloaterE2eTest::TearDown();
    }

    // The record and dental databases a fixture made, as the data sources "KfE2e-<record>" and "KfE2e-<dental>",
    // through DataProvider files of their own.
    void useFixtureDatabases(const std::wstring& record, const std::wstring& dental) {
        const std::wstring recordFile = writeFixtureDataProvider(record);
        const std::wstring dentalFile = writeFixtureDataProvider(dental);
        useDataProviders(recordFile, dentalFile);
    }

    // The dental practice system showing `patient` ("--none" for no patient; a number may be followed by a name).
    void startDental(const std::wstring& patient) {
        dental.emplace(folder + L"KalvexDental.exe", patient, folder);
        ASSERT_NE(waitForWindow(L"KalvexDentalJournal", nullptr, kStartTimeoutMs, dental->id()), nullptr);
    }
    // Changes the dental system's patient as a second start of it does.
    void switchDentalTo(const std::wstring& patient) {
        Process second(folder + L"KalvexDental.exe", patient, folder);
        ASSERT_EQ(second.waitForExit(kStartTimeoutMs), std::optional<DWORD>(0));
    }
    HWND startFloater(const std::wstring& arguments = L"") {
        floater.emplace(floaterExe(), arguments, folder);
        return waitForWindow(L"TKalvexFloaterFrm", nullptr, kStartTimeoutMs, floater->id());
    }
    // Whether a child window of `window` holds `text`, waited for.
    static bool showsText(HWND window, const std::wstring& text, DWORD timeoutMs = 15000) {
        return waitUntil([&] { return childWithText(window, text) != nullptr; }, timeoutMs);
    }
    void endFloater(HWND window) {
        closeFloater(window);
        EXPECT_EQ(floater->waitForExit(10000), std::optional<DWORD>(0));
    }

    std::optional<Process> dental;
    std::optional<Process> floater;

private:
    // Returns the file's name (a DataProvider file is named without its folder in the settings).
    std::wstring writeFixtureDataProvider(const std::wstring& dataSource) {
        const std::wstring name = L"KfE2e-" + dataSource + L".udl";
        writeDataProviderFile(dataLinks() + name,
                              L"Provider=MSDASQL.1;Persist Security Info=False;Data Source=KfE2e-" + dataSource);
        fixtureDataProviders_.push_back(dataLinks() + name);
        return name;
    }

    std::vector<std::wstring> fixtureDataProviders_;
};

}  // namespace e2e
