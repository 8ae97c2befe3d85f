// The batch update on the demo databases: its log list, its log file, opening the log and closing the floater.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/BatchLog.h"
#include "tests/app/ImportFixture.h"

namespace app::testing {
namespace {

using platform::UString;
using Lines = std::vector<std::string>;

class BatchUpdateTest : public ImportFixture {
protected:
    std::filesystem::path logFile() const { return root.path() / "Kalvex2Ts32-logg.txt"; }
    std::string logBytes() const {
        std::ifstream file(logFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    void expectFullRunAndUnwrittenLogShown() {
        TKalvexFloaterFrm& f = createFloater();
        platform.widgetset.answerNextDialog(ui::ModalResult::Ok);
        f.UpdateAll();
        EXPECT_EQ(logLines(f).size(), 7u) << "the header, the hyphens and all five patients";
        ASSERT_EQ(platform.widgetset.dialogs().size(), 1u);
        EXPECT_EQ(platform.widgetset.dialogs()[0].text, u"Det gick inte att spara loggen!\r\rCannot create file \"" +
                                                            root.withSeparator() + u"Kalvex2Ts32-logg.txt\"");
        EXPECT_TRUE(platform.shell.calls.empty());
        EXPECT_TRUE(ui::application().terminated());
    }
    // The header with its time masked, checked for form, and the hyphens below it.
    static void expectHeader(const Lines& lines) {
        ASSERT_GE(lines.size(), 2u);
        const std::string prefix = "Kalvex to Tessel32 update started at ";
        ASSERT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
        const std::string stamp = lines[0].substr(prefix.size());
        ASSERT_EQ(stamp.size(), 19u) << stamp;
        for (std::size_t i = 0; i < stamp.size(); ++i) {
            const char expected = std::string("dddd-dd-dd dd:dd:dd")[i];
            if (expected == 'd') {
                EXPECT_TRUE(stamp[i] >= '0' && stamp[i] <= '9') << stamp;
            } else {
                EXPECT_EQ(stamp[i], expected) << stamp;
            }
        }
        EXPECT_EQ(lines[1], std::string(lines[0].size(), '-'));
    }
};

TEST(BatchLog, HeaderIsTheStartInAFixedFormat) {
    EXPECT_EQ(batchLogHeader({2026, 3, 7, 9, 5, 1, 999}), u"Kalvex to Tessel32 update started at 2026-03-07 09:05:01");
    EXPECT_EQ(batchLogHeader({1999, 12, 31, 23, 59, 59, 0}),
              u"Kalvex to Tessel32 update started at 1999-12-31 23:59:59");
}

TEST(BatchLog, LinesAreWindows1252WithCrLfAfterEveryLine) {
    EXPECT_EQ(batchLogBytes({u"Ingen förändring på 1", u"a\r\rb", u""}),
              std::string("Ingen f\xF6r\xE4ndring p\xE5 1\r\na\r\rb\r\n\r\n"));
    EXPECT_EQ(batchLogBytes({}), "");
}

// All five KUNDER patients, in PERSONNR order; only Johan Lindqvist has changed.
TEST_F(BatchUpdateTest, EveryPatientIsRefreshedInOrderAndTheLogIsSavedButNotOpened) {
    // An older, longer log is replaced, not overwritten in part.
    std::ofstream(logFile(), std::ios::binary) << std::string(4000, 'x');
    TKalvexFloaterFrm& f = createFloater();
    const int processed = platform.widgetset.processMessagesCalls;
    f.UpdateAll();

    const Lines lines = logLines(f);
    expectHeader(lines);
    EXPECT_EQ(
        Lines(lines.begin() + 2, lines.end()),
        (Lines{"Ingen förändring på 19420218-1155", "Ingen förändring på 19560412-3981",
               "Ingen förändring på 19650101-0013", "Uppdaterat 19781103-2394", "Ingen förändring på 20010925-4402"}));
    EXPECT_EQ(logBytes(), batchLogBytes(f.ListBox1.items()));
    EXPECT_NE(logBytes().find("Ingen f\xF6r\xE4ndring p\xE5 19420218-1155\r\n"), std::string::npos);
    EXPECT_EQ(logBytes().substr(logBytes().size() - 2), "\r\n");

    EXPECT_FALSE(f.showerrorlist);
    EXPECT_TRUE(platform.shell.calls.empty());
    EXPECT_TRUE(ui::application().terminated());
    EXPECT_TRUE(platform.widgetset.dialogs().empty());
    // Waiting messages ran before the list and around every patient.
    EXPECT_GE(platform.widgetset.processMessagesCalls - processed, 1 + 2 * 5);

    EXPECT_FALSE(f.Panel7.enabled());
    EXPECT_TRUE(f.Panel10.visible());
    EXPECT_EQ(f.Panel10.caption(), u"Uppdaterar Tessels databas, vänta...");
    EXPECT_FALSE(f.BitBtn1.visible());
    EXPECT_TRUE(f.Panel9.doubleBuffered);
    EXPECT_EQ(f.Panel9.zIndex(), static_cast<int>(f.Panel9.parent()->children().size()) - 1);
    EXPECT_EQ(f.ProgressBar1.max(), 5);
    EXPECT_EQ(f.ProgressBar1.position(), 5);
    EXPECT_EQ(f.Label3.caption(), u"Aktiv post: 5/5");
    EXPECT_EQ(f.Label2.caption(), u"20010925-4402");
    EXPECT_EQ(value(databases.record, "SELECT ADRESS FROM KUNDER WHERE PATIENTNR = 1002"), "Hornsgatan 120");
}

TEST_F(BatchUpdateTest, AFailingPatientLeavesItsLineTheRestGoOnAndTheLogIsOpened) {
    refuseKunderUpdates(1002);
    execute(databases.dental, "UPDATE Patient SET City = 'Kiruna' WHERE DisplayedPersonalNo = '20010925-4402'");
    TKalvexFloaterFrm& f = createFloater();
    f.UpdateAll();

    const Lines lines = logLines(f);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[5].rfind("Det gick inte att hämta personuppgifter från Kalvex!\r\r", 0), 0u) << lines[5];
    EXPECT_NE(lines[5].find(platform::toUtf8(kRefusal)), std::string::npos) << lines[5];
    EXPECT_EQ(lines[6], "Uppdaterat 20010925-4402");
    EXPECT_TRUE(f.showerrorlist);
    ASSERT_EQ(platform.shell.calls.size(), 1u);
    const platform::RecordingShell::Call& call = platform.shell.calls[0];
    EXPECT_EQ(call.operation, u"OPEN");
    EXPECT_EQ(call.file, root.withSeparator() + u"Kalvex2Ts32-logg.txt");
    EXPECT_EQ(call.parameters, u"");
    EXPECT_EQ(call.directory, root.withSeparator());
    EXPECT_EQ(call.show, platform::ShowCommand::ShowNormal);
    EXPECT_TRUE(ui::application().terminated());
    // Each patient ends its own work: the failed one left its row as it was, the next one committed its change.
    EXPECT_EQ(value(databases.record, "SELECT ORT FROM KUNDER WHERE PATIENTNR = 1003"), "Kiruna");
    EXPECT_EQ(value(databases.record, "SELECT ADRESS FROM KUNDER WHERE PATIENTNR = 1002"), "Kungsgatan 3 B");
    EXPECT_FALSE(f.Database1.InTransaction());
}

TEST_F(BatchUpdateTest, AnEmptyKunderLeavesOnlyTheHeaderAndOpensNothing) {
    execute(databases.record, "DELETE FROM KUNDER");
    TKalvexFloaterFrm& f = createFloater();
    f.UpdateAll();
    const Lines lines = logLines(f);
    expectHeader(lines);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(logBytes(), platform::toCp1252(f.ListBox1.items()[0]) + "\r\n" +
                              std::string(f.ListBox1.items()[0].size(), '-') + "\r\n");
    EXPECT_TRUE(platform.shell.calls.empty());
    EXPECT_TRUE(ui::application().terminated());
}

TEST_F(BatchUpdateTest, AFailingPatientListEndsTheLogWithItsErrorAndOpensIt) {
    TKalvexFloaterFrm& f = createFloater();
    f.Database1.close();
    f.UpdateAll();
    const Lines lines = logLines(f);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "ERROR \tUpdateAll: Operation is not allowed when the object is closed.");
    EXPECT_TRUE(f.showerrorlist);
    EXPECT_EQ(platform.shell.calls.size(), 1u);
    EXPECT_EQ(logBytes().substr(logBytes().size() - 2), "\r\n");
    EXPECT_TRUE(ui::application().terminated());
}

// A log that cannot be written does not stop the run: every patient is still done, and at its end the failure is
// shown, once, and the floater closes.
TEST_F(BatchUpdateTest, AFolderWhereTheLogGoesIsShownAtTheEndOfAFullRun) {
    std::filesystem::create_directory(logFile());
    expectFullRunAndUnwrittenLogShown();
}

TEST_F(BatchUpdateTest, ALogThatCannotBeWrittenFromItsFirstLineOnIsShownAtTheEndOfAFullRun) {
    // A disk that is full: the file can be made, but takes no bytes.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
    std::filesystem::create_symlink("/dev/full", logFile());
    expectFullRunAndUnwrittenLogShown();
}

TEST_F(BatchUpdateTest, WithoutATemporaryFolderTheFailureIsShownAndTheFloaterStillCloses) {
    platform.fileSystem.temp = std::nullopt;
    TKalvexFloaterFrm& f = createFloater();
    platform.widgetset.answerNextDialog(ui::ModalResult::Ok);
    f.UpdateAll();
    ASSERT_EQ(platform.widgetset.dialogs().size(), 1u);
    EXPECT_EQ(platform.widgetset.dialogs()[0].text,
              u"Det gick inte att spara loggen!\r\rUnable to generate temporary path");
    EXPECT_TRUE(platform.shell.calls.empty());
    EXPECT_TRUE(ui::application().terminated());
}

}  // namespace
}  // namespace app::testing
