// A batch run ended half-way, as a crash or the task manager ends it: the log file in the temporary folder already
// holds every line the run reached, whole and in the log's encoding. The databases are the batch test's own
// (make-batch-databases.sh): KF_E2E_BATCH_PATIENTS patients, each one unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/FloaterE2eFixture.h"

namespace e2e {
namespace {

class FloaterBatchKilledTest : public FloaterE2eTest {
protected:
    void SetUp() override {
        FloaterE2eTest::SetUp();
        writeDataProviderFile(dataLinks() + L"BatchTessel32.udl",
                              L"Provider=MSDASQL.1;Persist Security Info=False;Data Source=KalvexBatchTessel32");
        writeDataProviderFile(dataLinks() + L"BatchKalvex.udl",
                              L"Provider=MSDASQL.1;Persist Security Info=False;User ID=kalvex;Password=kalvex;Data "
                              L"Source=KalvexBatchDental");
        useDataProviders(L"BatchTessel32.udl", L"BatchKalvex.udl");
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        logPath = std::wstring(temp) + L"Kalvex2Ts32-logg.txt";
        DeleteFileW(logPath.c_str());
    }
    void TearDown() override {
        DeleteFileW((dataLinks() + L"BatchTessel32.udl").c_str());
        DeleteFileW((dataLinks() + L"BatchKalvex.udl").c_str());
        FloaterE2eTest::TearDown();
    }

    static int patients() {
        wchar_t value[32] = {};
        if (GetEnvironmentVariableW(L"KF_E2E_BATCH_PATIENTS", value, 32) == 0) return 0;
        return std::stoi(value);
    }
    // The log's lines: the bytes cut at every CR LF. The piece after the last one is not a line; it is empty when
    // the last line was written whole.
    static std::vector<std::string> linesOf(const std::string& bytes, std::string& rest) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
            lines.push_back(bytes.substr(start, end - start));
        }
        rest = bytes.substr(start);
        return lines;
    }

    std::wstring logPath;
};

TEST_F(FloaterBatchKilledTest, ABatchRunEndedHalfWayLeavesEveryLineItReachedInTheLog) {
    const int all = patients();
    ASSERT_GT(all, 100) << "run-e2e.sh names the batch test's patients in KF_E2E_BATCH_PATIENTS";
    // The header, the hyphens and this many patients: well into the run, and far from its end.
    const std::size_t reached = 2 + 20;

    Process batch(floaterExe(), L"UPDATE_ALL", folder);
    std::string rest;
    const bool underWay = waitUntil([&] { return linesOf(readFileBytes(logPath), rest).size() >= reached; }, 120000);
    ASSERT_TRUE(underWay) << "the log did not grow: " << readFileBytes(logPath);
    ASSERT_EQ(batch.waitForExit(0), std::nullopt) << "the run ended before it could be ended half-way";
    batch.kill();

    const std::string bytes = readFileBytes(logPath);
    const std::vector<std::string> lines = linesOf(bytes, rest);
    EXPECT_EQ(rest, "") << "the last line is cut short";
    ASSERT_GE(lines.size(), reached);
    EXPECT_LT(lines.size(), static_cast<std::size_t>(2 + all)) << "the run was not ended half-way";
    EXPECT_EQ(lines[0].rfind("Kalvex to Tessel32 update started at ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].size(), std::string("Kalvex to Tessel32 update started at yyyy-mm-dd hh:nn:ss").size());
    EXPECT_EQ(lines[1], std::string(lines[0].size(), '-'));
    // One line a patient, in PERSONNR order, in Windows-1252 (no byte-order mark, no UTF-8).
    for (std::size_t line = 2; line < lines.size(); ++line) {
        const unsigned patient = static_cast<unsigned>(line - 1);
        char number[16];
        snprintf(number, sizeof number, "195604%02u-%04u", 1 + patient / 10000, patient % 10000);
        EXPECT_EQ(lines[line], std::string("Ingen f\xF6r\xE4ndring p\xE5 ") + number) << "line " << line;
    }
}

}  // namespace
}  // namespace e2e
