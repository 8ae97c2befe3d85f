// The batch log written to its file as the run goes: each line the log list gets is in the file the moment it
// arrives, in the log's bytes; a file that cannot be made or written leaves the list whole and says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/BatchLog.h"
#include "app/BatchLogFile.h"
#include "platform/memory/MemoryPlatform.h"
#include "tests/support/TemporaryFolder.h"

namespace app::testing {
namespace {

using platform::UString;

class BatchLogFileTest : public ::testing::Test {
protected:
    std::string fileBytes() const {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    UString pathText() const { return platform::fromUtf8(path.string()); }

    platform::MemoryPlatform platform;
    support::TemporaryFolder folder;
    std::filesystem::path path = folder.path() / "Kalvex2Ts32-logg.txt";
    ui::ListBox list{nullptr, u"ListBox1"};
};

TEST_F(BatchLogFileTest, EachLineIsInTheFileTheMomentItReachesTheList) {
    std::ofstream(path, std::ios::binary) << std::string(4000, 'x');  // an older log, replaced whole
    BatchLogFile log(list);
    ASSERT_TRUE(log.open(pathText()));
    EXPECT_EQ(fileBytes(), "");

    const std::vector<UString> lines{
        u"Kalvex to Tessel32 update started at 2026-03-07 09:05:01",
        u"--------------------------------------------------------",
        u"Ingen förändring på 19560412-3981",
        u"Det gick inte att hämta personuppgifter från Kalvex!\r\rdatabase is locked",
        u"Ingen patient med personnumret 19121212-1212 i Kalvex:s databas",
        u"",
        u"Uppdaterat 20010925-4402",
    };
    std::vector<UString> reached;
    for (const UString& line : lines) {
        list.addItem(line);
        reached.push_back(line);
        EXPECT_EQ(fileBytes(), batchLogBytes(reached)) << platform::toUtf8(line);
    }
    EXPECT_EQ(list.items(), lines);
    EXPECT_TRUE(log.complete());
    // The letters in Windows-1252, the carriage returns inside a line kept, every line ended by CR LF.
    const std::string bytes = fileBytes();
    EXPECT_NE(bytes.find("\r\nIngen f\xF6r\xE4ndring p\xE5 19560412-3981\r\n"
                         "Det gick inte att h\xE4mta personuppgifter fr\xE5n Kalvex!\r\rdatabase is locked\r\n"),
              std::string::npos);
    EXPECT_TRUE(bytes.ends_with("\r\n\r\nUppdaterat 20010925-4402\r\n")) << "the empty line and the last one, ended";

    log.close();
    list.addItem(u"after the run");
    EXPECT_EQ(fileBytes(), batchLogBytes(lines));
    EXPECT_TRUE(log.complete());
}

TEST_F(BatchLogFileTest, AFileThatCannotBeMadeLeavesTheListWholeAndIsNotComplete) {
    const std::filesystem::path missing = folder.path() / "saknas" / "Kalvex2Ts32-logg.txt";
    BatchLogFile log(list);
    EXPECT_FALSE(log.open(platform::fromUtf8(missing.string())));
    list.addItem(u"Ingen förändring på 19560412-3981");
    EXPECT_EQ(list.items(), std::vector<UString>{u"Ingen förändring på 19560412-3981"});
    EXPECT_FALSE(log.complete());
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

TEST_F(BatchLogFileTest, AWriteTheSystemRefusesClosesTheFileAndTheLogIsNoLongerComplete) {
    // A disk that is full: the system takes the file but refuses every byte.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
    std::filesystem::create_symlink("/dev/full", path);
    BatchLogFile log(list);
    ASSERT_TRUE(log.open(pathText()));
    EXPECT_TRUE(log.complete());
    list.addItem(u"Kalvex to Tessel32 update started at 2026-03-07 09:05:01");
    EXPECT_FALSE(log.complete());
    list.addItem(u"Uppdaterat 20010925-4402");
    EXPECT_FALSE(log.complete());
    EXPECT_EQ(list.count(), 2);
}

TEST_F(BatchLogFileTest, OnceTheWriterIsGoneTheListIsNoLongerFollowed) {
    {
        BatchLogFile log(list);
        ASSERT_TRUE(log.open(pathText()));
        list.addItem(u"Uppdaterat 19781103-2394");
    }
    EXPECT_FALSE(list.onItemAdded);
    list.addItem(u"Uppdaterat 20010925-4402");
    EXPECT_EQ(fileBytes(), "Uppdaterat 19781103-2394\r\n");
}

}  // namespace
}  // namespace app::testing
