// The program update under Wine, against the stand-in update server that run-e2e.sh starts: with the site switch on,
// a floater that finds a newer copy of itself on the server downloads it into the suite folder, starts it with the
// restart arguments and ends with exit code 1, and the copy comes up as the one floater; without a server a newer
// staged copy is started and one that is not newer is ignored; the progress application is brought up to date the
// first time it is needed; a download cut short is neither kept nor started.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/FloaterE2eFixture.h"
#include "tests/e2e/ProgramFacts.h"

namespace e2e {
namespace {

std::wstring environment(const wchar_t* name) {
    wchar_t value[MAX_PATH * 2] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH * 2);
    return length > 0 && length < MAX_PATH * 2 ? std::wstring(value, length) : std::wstring();
}

std::string utf8(const std::wstring& text) {
    std::string bytes(text.size() * 3, '\0');
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                           static_cast<int>(bytes.size()), nullptr, nullptr);
    bytes.resize(length > 0 ? length : 0);
    return bytes;
}

bool fileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class FloaterSelfUpdateTest : public FloaterE2eTest {
protected:
    // A download of two megabytes in pieces, or after the server has fetched it, takes a while under Wine.
    static constexpr DWORD kUpdateTimeoutMs = 120000;

    void SetUp() override {
        FloaterE2eTest::SetUp();
        if (HasFatalFailure()) return;
        served_ = environment(L"KF_UPDATE_SERVER_FOLDER");
        control_ = environment(L"KF_UPDATE_SERVER_CONTROL");
        serverLog_ = environment(L"KF_UPDATE_SERVER_LOG");
        if (served_.empty()) GTEST_SKIP() << "no stand-in update server: run the tests with run-e2e.sh";
        SHCreateDirectoryExW(nullptr, suiteFolder().c_str(), nullptr);
        removeStagedCopies();
        serverLogAtStart_ = readUtf8File(serverLog_).size();
        keepVisible();
    }
    void TearDown() override {
        endProgramsWithWindowOfClass(L"TKalvexFloaterFrm");
        endProgramsWithWindowOfClass(L"TProgressFormG4");
        SetEnvironmentVariableW(L"KF_PROGRESS_LOG", nullptr);
        if (!served_.empty()) {
            removeStagedCopies();
            answer("");
            serve(folder + L"KalvexFloater.exe", L"KalvexFloater.exe");
            serve(folder + L"VAVeredivaDidI4.exe", L"VAVeredivaDidI4.exe");
        }
        FloaterE2eTest::TearDown();
    }

    static std::wstring suiteFolder() { return shellFolder(CSIDL_APPDATA) + L"Mervanta\\Mervanta Suite\\"; }
    static std::wstring stagedFloater() { return suiteFolder() + L"KalvexFloater.exe"; }
    static std::wstring suiteProgressApp() { return suiteFolder() + L"VAVeredivaDidI4.exe"; }
    static void removeStagedCopies() {
        DeleteFileW(stagedFloater().c_str());
        DeleteFileW(suiteProgressApp().c_str());
    }

    // The floater's record database: one of run-e2e.sh's fixtures, named as an ODBC data source.
    void useRecordDatabase(const std::wstring& dataSource) {
        writeDataProviderFile(dataLinks() + L"UpdateRecord.udl",
                              L"Provider=MSDASQL.1;Persist Security Info=False;Data Source=" + dataSource);
        useDataProviders(L"UpdateRecord.udl", L"Kalvex.udl");
    }
    // The server offers `file` under the name `as`.
    void serve(const std::wstring& file, const std::wstring& as) {
        ASSERT_TRUE(CopyFileW(file.c_str(), (served_ + L"\\" + as).c_str(), FALSE)) << "cannot serve " << utf8(as);
    }
    // How the server answers from now on (its control file, read at each request).
    void answer(const std::string& options) {
        std::ofstream(std::filesystem::path(control_), std::ios::binary | std::ios::trunc) << options;
    }
    std::wstring serverLogSinceStart() const {
        const std::wstring log = readUtf8File(serverLog_);
        return log.size() > serverLogAtStart_ ? log.substr(serverLogAtStart_) : std::wstring();
    }

    // One look at the screen: every box a floater shows is noted and answered with OK.
    void answerFloaterBoxes() {
        for (HWND box : topLevelWindowsOfClass(L"#32770")) {
            DWORD id = 0;
            GetWindowThreadProcessId(box, &id);
            const std::wstring program = programPathOf(id);
            if (!IsWindowVisible(box) || program.size() < 17 ||
                _wcsicmp(program.c_str() + program.size() - 17, L"KalvexFloater.exe") != 0) {
                continue;
            }
            std::wstring text = windowText(box);
            for (const std::wstring& child : childTexts(box)) text += L" | " + child;
            if (pressButton(box, L"OK")) {
                boxes_.push_back(text);
                pumpMessages(300);
            }
        }
    }
    // Waits until `condition` holds, answering the floaters' boxes meanwhile.
    bool waitAnsweringBoxes(const std::function<bool()>& condition, DWORD timeoutMs) {
        return waitUntil(
            [&] {
                answerFloaterBoxes();
                return condition();
            },
            timeoutMs);
    }
    // A visible floater window whose process runs `program`, or null.
    static HWND floaterRunning(const std::wstring& program) {
        for (HWND window : topLevelWindowsOfClass(L"TKalvexFloaterFrm")) {
            DWORD id = 0;
            GetWindowThreadProcessId(window, &id);
            if (IsWindowVisible(window) && samePath(programPathOf(id), program)) return window;
        }
        return nullptr;
    }
    static DWORD processOf(HWND window) {
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        return id;
    }
    // The words of a command line: runs of characters between blanks, or between double quotes.
    static std::vector<std::wstring> argumentsOf(const std::wstring& commandLine) {
        std::vector<std::wstring> words;
        std::size_t at = 0;
        while ((at = commandLine.find_first_not_of(L' ', at)) != std::wstring::npos) {
            const bool quoted = commandLine[at] == L'"';
            const std::size_t start = quoted ? at + 1 : at;
            const std::size_t end = commandLine.find(quoted ? L'"' : L' ', start);
            words.push_back(commandLine.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
            at = end == std::wstring::npos ? end : end + 1;
        }
        return words;
    }
    std::wstring boxesSeen() const {
        std::wstring all;
        for (const std::wstring& box : boxes_) all += box + L"\n";
        return all;
    }

    // The floater of the build folder hands over to its staged copy: it ends with exit code 1; the copy, started with
    // "RESTARTING=1" and the enciphered (empty) user name and password, comes up and stays the one floater.
    void expectTakeOver() {
        Process floater(floaterExe(), L"", folder);
        ASSERT_TRUE(waitAnsweringBoxes([&] { return floater.waitForExit(0).has_value(); }, kUpdateTimeoutMs))
            << "the floater did not end; boxes:\n"
            << utf8(boxesSeen());
        EXPECT_EQ(floater.waitForExit(0), std::optional<DWORD>(1));
        HWND restarted = nullptr;
        ASSERT_TRUE(waitAnsweringBoxes([&] { return (restarted = floaterRunning(stagedFloater())) != nullptr; },
                                       kStartTimeoutMs))
            << "the staged copy did not come up";
        const DWORD restartedId = processOf(restarted);
        const std::vector<std::wstring> arguments = argumentsOf(commandLineOf(restartedId));
        ASSERT_EQ(arguments.size(), 4u) << utf8(commandLineOf(restartedId));
        EXPECT_EQ(arguments[1], L"RESTARTING=1");
        // One enciphered block of an empty name, in Base64: twelve characters, the last a filler.
        EXPECT_EQ(arguments[2].rfind(L"ENCRYPTEDUSNAME=", 0), 0u);
        EXPECT_EQ(arguments[2].size(), 16u + 12u);
        EXPECT_EQ(arguments[3].rfind(L"ENCRYPTEDPWORD=", 0), 0u);
        EXPECT_EQ(arguments[3].size(), 15u + 12u);
        // It does not hand over to itself again, and no other floater comes up meanwhile.
        waitAnsweringBoxes([] { return false; }, 5000);
        EXPECT_TRUE(IsWindow(restarted));
        EXPECT_EQ(topLevelWindowsOfClass(L"TKalvexFloaterFrm").size(), 1u);
        closeFloater(restarted);
        EXPECT_EQ(waitForProcessExit(restartedId, 20000), std::optional<DWORD>(0));
    }

    // Downloads the floater one build number higher from the server and takes over.
    void expectDownloadAndTakeOver() {
        useRecordDatabase(L"KfE2e-update-record");
        serve(folder + L"KalvexFloaterNext.exe", L"KalvexFloater.exe");
        expectTakeOver();
        EXPECT_EQ(productVersionOf(stagedFloater()), productVersionOf(folder + L"KalvexFloaterNext.exe"));
        EXPECT_NE(serverLogSinceStart().find(L"ANSWER FILE KalvexFloater.exe"), std::wstring::npos);
        EXPECT_TRUE(boxes_.empty()) << utf8(boxesSeen());
    }

    std::vector<std::wstring> boxes_;  // every box a floater showed, its title and texts

private:
    std::wstring served_;
    std::wstring control_;
    std::wstring serverLog_;
    std::size_t serverLogAtStart_ = 0;
};

TEST_F(FloaterSelfUpdateTest, ANewerFloaterOnTheServerIsDownloadedStartedWithTheRestartArgumentsAndTakesOver) {
    expectDownloadAndTakeOver();
}

TEST_F(FloaterSelfUpdateTest, AFileInManySmallReadsIsDownloadedWhole) {
    answer("--piece-size=32768\n--piece-delay-ms=20\n");
    expectDownloadAndTakeOver();
}

TEST_F(FloaterSelfUpdateTest, AServerThatFirstFetchesTheVersionIsWaitedForAndAskedAgain) {
    answer("--on-new-version=fetching\n--fetching-ms=2000\n");
    expectDownloadAndTakeOver();
    // The floater's own question: fetching, ready, asked again on the same connection, answered.
    const std::wstring log = serverLogSinceStart();
    std::size_t at = 0;
    for (const wchar_t* step :
         {L"REQUEST GETNEWVERSION:KalvexFloater.exe:", L"ANSWER ERROR 210", L"ANSWER ERROR 212",
          L"REQUEST GETNEWVERSION:KalvexFloater.exe:", L"ANSWER RETNEWVERSION", L"ANSWER FILE KalvexFloater.exe"}) {
        at = log.find(step, at);
        ASSERT_NE(at, std::wstring::npos) << "not in the server's log in its turn: " << utf8(step);
    }
}

TEST_F(FloaterSelfUpdateTest, AFileCutShortIsNeitherKeptNorStarted) {
    useRecordDatabase(L"KfE2e-update-record");
    serve(folder + L"KalvexFloaterNext.exe", L"KalvexFloater.exe");
    answer("--on-new-client=cut\n");
    Process floater(floaterExe(), L"", folder);
    HWND window = nullptr;
    ASSERT_TRUE(
        waitAnsweringBoxes([&] { return (window = floaterRunning(floaterExe())) != nullptr; }, kUpdateTimeoutMs))
        << "the floater did not come up";
    EXPECT_NE(serverLogSinceStart().find(L"ANSWER CUT KalvexFloater.exe"), std::wstring::npos);
    EXPECT_FALSE(fileExists(stagedFloater())) << "half a program was kept";
    EXPECT_EQ(floater.waitForExit(0), std::nullopt);
    EXPECT_EQ(topLevelWindowsOfClass(L"TKalvexFloaterFrm").size(), 1u);
    closeFloater(window);
    EXPECT_EQ(floater.waitForExit(20000), std::optional<DWORD>(0));
}

TEST_F(FloaterSelfUpdateTest, WithoutAServerANewerStagedCopyIsStartedInstead) {
    useRecordDatabase(L"KfE2e-update-offline-record");
    ASSERT_TRUE(CopyFileW((folder + L"KalvexFloaterNext.exe").c_str(), stagedFloater().c_str(), FALSE));
    expectTakeOver();
}

// Without a server, a staged copy that is not newer than the running floater is left alone: the same version, and
// an older one (the floater then runs, one build number higher, from a program folder of its own).
TEST_F(FloaterSelfUpdateTest, WithoutAServerAStagedCopyThatIsNotNewerIsIgnored) {
    struct Case {
        const char* name;
        std::wstring runningFolder;
        std::wstring runningFile;
    };
    const Case cases[] = {
        {"the same version", folder, folder + L"KalvexFloater.exe"},
        {"an older version", folder + L"update-e2e-newer\\", folder + L"KalvexFloaterNext.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateDirectoryW(c.runningFolder.c_str(), nullptr);
        const std::wstring running = c.runningFolder + L"KalvexFloater.exe";
        if (running != c.runningFile) {
            ASSERT_TRUE(CopyFileW(c.runningFile.c_str(), running.c_str(), FALSE));
        }
        writeString(HKEY_CURRENT_USER, settingsKey(c.runningFolder, L"KalvexFloater"), L"StartMinimized", L"0");
        writeDataProviderFile(
            dataLinks() + L"UpdateRecord.udl",
            L"Provider=MSDASQL.1;Persist Security Info=False;Data Source=KfE2e-update-offline-record");
        writeString(HKEY_CURRENT_USER, settingsKey(c.runningFolder, L"DataProvider"), L"DefaultDataProvider",
                    L"UpdateRecord.udl");
        writeString(HKEY_CURRENT_USER, settingsKey(c.runningFolder, L"DataProvider"), L"KalvexDataProvider",
                    L"Kalvex.udl");
        ASSERT_TRUE(CopyFileW((folder + L"KalvexFloater.exe").c_str(), stagedFloater().c_str(), FALSE));

        Process floater(running, L"", c.runningFolder);
        HWND window = nullptr;
        ASSERT_TRUE(waitAnsweringBoxes([&] { return (window = floaterRunning(running)) != nullptr; }, kUpdateTimeoutMs))
            << "the floater did not come up";
        waitAnsweringBoxes([] { return false; }, 3000);
        EXPECT_EQ(floater.waitForExit(0), std::nullopt) << "it handed over";
        EXPECT_EQ(floaterRunning(stagedFloater()), nullptr);
        EXPECT_EQ(topLevelWindowsOfClass(L"TKalvexFloaterFrm").size(), 1u);
        closeFloater(window);
        EXPECT_EQ(floater.waitForExit(20000), std::optional<DWORD>(0));
        ASSERT_TRUE(waitUntil([] { return topLevelWindowsOfClass(L"TKalvexFloaterFrm").empty(); }, 10000));
    }
    DeleteFileW((folder + L"update-e2e-newer\\KalvexFloater.exe").c_str());
    RemoveDirectoryW((folder + L"update-e2e-newer").c_str());
}

TEST_F(FloaterSelfUpdateTest, TheProgressApplicationIsBroughtUpToDateTheFirstTimeItIsNeeded) {
    useRecordDatabase(L"KfE2e-update-record");
    ASSERT_TRUE(CopyFileW((folder + L"VAVeredivaDidI4.exe").c_str(), suiteProgressApp().c_str(), FALSE));
    serve(folder + L"VAVeredivaDidI4Next.exe", L"VAVeredivaDidI4.exe");
    Process floater(floaterExe(), L"", folder);
    HWND window = nullptr;
    ASSERT_TRUE(
        waitAnsweringBoxes([&] { return (window = floaterRunning(floaterExe())) != nullptr; }, kUpdateTimeoutMs))
        << "the floater did not come up";
    EXPECT_EQ(productVersionOf(suiteProgressApp()), productVersionOf(folder + L"VAVeredivaDidI4Next.exe"));
    EXPECT_NE(serverLogSinceStart().find(L"ANSWER FILE VAVeredivaDidI4.exe"), std::wstring::npos);
    // The progress application that shows the start-up is the new file.
    HWND progress = waitForWindow(L"TProgressFormG4", nullptr, 20000);
    ASSERT_NE(progress, nullptr) << "the progress application was not started";
    EXPECT_TRUE(samePath(programPathOf(processOf(progress)), suiteProgressApp()));
    EXPECT_TRUE(boxes_.empty()) << utf8(boxesSeen());
    EXPECT_EQ(floater.waitForExit(0), std::nullopt) << "the floater's own version is the server's: it stays";
    closeFloater(window);
    EXPECT_EQ(floater.waitForExit(20000), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace e2e
