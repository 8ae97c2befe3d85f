// Version texts read as numbers, and a file's date stamp as the number of a file without a version resource.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "tests/update/UpdateFixture.h"
#include "update/VersionNumbers.h"

namespace update::testing {
namespace {

struct VersionCase {
    const char16_t* text;
    std::optional<long long> number;
};

TEST(VersionNumbersTest, ADottedVersionIsTheNumberOfItsDigits) {
    const VersionCase cases[] = {
        {u"4.00.1", 4001},
        {u"4.01.0", 4010},
        {u"1.26.0", 1260},
        {u"3.98.0", 3980},
        {u"10.2", 102},
        {u"1.2.3.4", 1234},
        {u"4001", 4001},
        {u"", std::nullopt},
        {u".", std::nullopt},
        {u"4.0a.1", std::nullopt},
        {u"-4.00.1", std::nullopt},
        {u"+4.00.1", std::nullopt},
        {u" 4.00.1", std::nullopt},
        {u"4.00.1 ", std::nullopt},
        {u"4,00,1", std::nullopt},
        {u"2147483647", 2147483647},
        {u"2.147.483.648", std::nullopt},
    };
    for (const VersionCase& versionCase : cases) {
        SCOPED_TRACE(platform::toUtf8(versionCase.text));
        EXPECT_EQ(versionNumberOfText(versionCase.text), versionCase.number);
    }
}

// Dotted parts of different widths compare wrongly; the servers and programs of the suite rely on equal widths.
TEST(VersionNumbersTest, PartsOfEqualWidthCompareInOrder) {
    EXPECT_LT(versionNumberOfText(u"4.00.1"), versionNumberOfText(u"4.01.0"));
    EXPECT_LT(versionNumberOfText(u"4.09.9"), versionNumberOfText(u"4.10.0"));
}

class FileVersionTest : public UpdateFixture {};

TEST_F(FileVersionTest, TheDateStampPacksTheLocalLastWriteTimeAsDosDoes) {
    const std::filesystem::path file = folders.programFolder / "Tool.exe";
    putFile(file, "MZ");
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 4;  // May
    local.tm_mday = 17;
    local.tm_hour = 13;
    local.tm_min = 45;
    local.tm_sec = 31;
    local.tm_isdst = -1;
    const auto written = std::chrono::system_clock::from_time_t(std::mktime(&local));
    std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(written));
    const long long date = (44 << 9) | (5 << 5) | 17;
    const long long time = (13 << 11) | (45 << 5) | (31 / 2);
    EXPECT_EQ(FileDateStamp(platform::fromUtf8(file.string())), (date << 16) | time);
    EXPECT_EQ(fileVersionNumber(platform::fromUtf8(file.string())), (date << 16) | time);
}

TEST_F(FileVersionTest, AMissingFileHasTheDateStampOne) {
    EXPECT_EQ(FileDateStamp(platform::fromUtf8((folders.programFolder / "Missing.exe").string())), 1);
}

TEST_F(FileVersionTest, TheProductVersionWinsOverTheDateStamp) {
    EXPECT_EQ(fileVersionNumber(folders.programFile), 4001);
    EXPECT_EQ(productVersionNumber(folders.programFile), 4001);
}

TEST_F(FileVersionTest, TheLocalVersionOfAMissingFileIsZero) {
    const LocalFile local = localVersion(platform::fromUtf8((suiteFolder() / "Nothing.exe").string()));
    EXPECT_EQ(local.version, 0);
    EXPECT_EQ(local.path, platform::fromUtf8((suiteFolder() / "Nothing.exe").string()));
}

}  // namespace
}  // namespace update::testing
