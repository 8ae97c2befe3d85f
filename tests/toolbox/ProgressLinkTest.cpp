#include <gtest/gtest.h>

#include "platform/Error.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/ui/Application.h"
#include "tests/platform/data/TestDatabase.h"
#include "tests/toolbox/ProgressLinkFixture.h"
#include "toolbox/SharedObjects.h"

namespace {

using platform::UString;
using toolbox::MVHideProgress;
using toolbox::MVShowProgress;
using Lines = std::vector<std::string>;

constexpr const char16_t* kCaption = u"Ansluter till databasen";
constexpr const char16_t* kStatus = u"Ansluter till databasen, vänta...";

class ProgressLinkTest : public toolbox::testing::ProgressLinkFixture {
protected:
    Lines shownTexts(const std::string& caption, const std::string& status) {
        return {"MV_SET_ACTIVE_TEMA " + platform::toUtf8(ui::application().styleName()),
                "MV_SET_ACTIVE_CAPTION " + caption, "MV_SET_ACTIVE_STATUS " + status,
                "MV_ACTIVATE_PROGRESSAPP " + wParamOfApplicationWindow()};
    }
    Lines shownDefaultTexts() { return shownTexts("Ansluter till databasen", "Ansluter till databasen, vänta..."); }
};

TEST_F(ProgressLinkTest, RegistersTheFiveMessagesUnderTheNamesEveryProcessUses) {
    const toolbox::ProgressAppMessageIds& ids = toolbox::progressAppMessages();
    const std::pair<std::uint16_t, const char16_t*> messages[] = {
        {ids.MV_SET_ACTIVE_CAPTION, u"MV_SET_ACTIVE_CAPTION"},
        {ids.MV_SET_ACTIVE_TEMA, u"MV_SET_ACTIVE_TEMA"},
        {ids.MV_SET_ACTIVE_STATUS, u"MV_SET_ACTIVE_STATUS"},
        {ids.MV_INACTIVATE_PROGRESSAPP, u"MV_INACTIVATE_PROGRESSAPP"},
        {ids.MV_ACTIVATE_PROGRESSAPP, u"MV_ACTIVATE_PROGRESSAPP"},
    };
    // The progress application registers the same names in its own process and must get the same numbers.
    memory.desktop.setCurrentProcess(memory.desktop.newProcess());
    for (const auto& [id, name] : messages) {
        EXPECT_GE(id, 0xC000) << platform::toUtf8(name);
        EXPECT_EQ(id, memory.desktop.registerWindowMessage(name)) << platform::toUtf8(name);
    }
    memory.desktop.setCurrentProcess(0);
}

TEST_F(ProgressLinkTest, AnOpenWindowGetsStyleCaptionStatusAndActivateInThisOrder) {
    ASSERT_TRUE(ui::application().setStyle(u"Carbon"));
    putProgressAppFile();
    openProgressWindow();
    MVShowProgress(kCaption, kStatus, 0);
    EXPECT_EQ(received, shownTexts("Ansluter till databasen", "Ansluter till databasen, vänta..."));
    EXPECT_EQ(received.front(), "MV_SET_ACTIVE_TEMA Carbon");
    EXPECT_NE(applicationWindow(), 0u);
    EXPECT_TRUE(memory.shell.calls.empty());
    // Each atom lived only while its message was handled.
    EXPECT_EQ(memory.desktop.atomCount(), 0);
}

TEST_F(ProgressLinkTest, WithoutAWindowTheProgramIsStartedWithItsFirstTextsOnTheCommandLine) {
    putProgressAppFile();
    MVShowProgress(kCaption, kStatus, 0);
    ASSERT_EQ(memory.shell.calls.size(), 1u);
    const platform::RecordingShell::Call& start = memory.shell.calls.front();
    EXPECT_EQ(start.operation, u"Open");
    EXPECT_EQ(start.file, u"\"" + progressAppPath() + u"\"");
    EXPECT_EQ(start.parameters,
              u"CAPTION=\"Ansluter till databasen\" STYLE=\"Windows\" "
              u"STATUS=\"Ansluter till databasen, vänta...\" VER=102 CLIENTHWND=" +
                  platform::intToText(static_cast<long long>(applicationWindow())) + u" CLIENTPROC=0");
    EXPECT_EQ(start.directory, u"");
    EXPECT_EQ(start.show, platform::ShowCommand::ShowNormal);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(toolbox::progressAppLocatedPath(), progressAppPath());
}

TEST_F(ProgressLinkTest, ASecondCallWithinTwoSecondsStartsNothingAndTheTimerThenSwitchesItselfOff) {
    putProgressAppFile();
    toolbox::TfrmMervantaTools& tools = toolbox->form();
    MVShowProgress(kCaption, kStatus, 0);
    EXPECT_TRUE(tools.StartProgressAppTimer.enabled());
    memory.widgetset.advance(1999);
    MVShowProgress(kCaption, u"Fortfarande", 0);
    EXPECT_EQ(memory.shell.calls.size(), 1u);

    memory.widgetset.advance(1);
    EXPECT_FALSE(tools.StartProgressAppTimer.enabled());
    MVShowProgress(kCaption, kStatus, 0);
    EXPECT_EQ(memory.shell.calls.size(), 2u);
    EXPECT_TRUE(received.empty());
}

TEST_F(ProgressLinkTest, OnceTheStartedProgramShowsItsWindowTheNextCallTalksToIt) {
    putProgressAppFile();
    memory.shell.onExecute = [this](const platform::RecordingShell::Call&) { openProgressWindow(); };
    MVShowProgress(kCaption, kStatus, 0);
    EXPECT_TRUE(received.empty());
    MVShowProgress(u"Uppdaterar", u"Laddar ner ny version, vänta...", 0);
    EXPECT_EQ(received, shownTexts("Uppdaterar", "Laddar ner ny version, vänta..."));
    EXPECT_EQ(memory.shell.calls.size(), 1u);
}

TEST_F(ProgressLinkTest, CallsThatNeedALocatedProgramShowAndStartNothingBeforeItIsLocated) {
    putProgressAppFile();
    for (const int onlyIfLocated : {1, 1000000, -1}) {
        MVShowProgress(u"Hämtar bilder", u"Vänta...", onlyIfLocated);
        EXPECT_TRUE(memory.shell.calls.empty()) << onlyIfLocated;
        EXPECT_EQ(toolbox::progressAppLocatedPath(), u"") << onlyIfLocated;
    }
    openProgressWindow();
    MVShowProgress(u"Hämtar bilder", u"Vänta...", 1);
    EXPECT_TRUE(received.empty());
}

TEST_F(ProgressLinkTest, AMissingProgramFileLeavesTheCallWithoutEffect) {
    openProgressWindow();
    MVShowProgress(kCaption, kStatus, 0);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(memory.shell.calls.empty());
    EXPECT_EQ(toolbox::progressAppLocatedPath(), u"");
}

TEST_F(ProgressLinkTest, AProgramFileThatWentAwayIsNotUsedAgain) {
    putProgressAppFile();
    openProgressWindow();
    MVShowProgress(kCaption, kStatus, 0);
    ASSERT_EQ(received.size(), 4u);
    removeProgressAppFile();
    MVShowProgress(kCaption, kStatus, 0);
    EXPECT_EQ(received.size(), 4u);
}

// Texts travel as atoms, whose names hold 1 to 255 characters: a text no atom can hold skips its own message, and
// the others still go.
TEST_F(ProgressLinkTest, ACaptionNoAtomCanHoldIsSkippedWhileStatusAndActivateStillGo) {
    putProgressAppFile();
    openProgressWindow();
    const struct {
        std::size_t length;
        bool sent;
    } cases[] = {{255, true}, {256, false}, {300, false}, {0, false}};
    for (const auto& c : cases) {
        received.clear();
        const UString caption(c.length, u'x');
        MVShowProgress(caption, kStatus, 0);
        Lines expected = shownTexts(std::string(c.length, 'x'), "Ansluter till databasen, vänta...");
        if (!c.sent) expected.erase(expected.begin() + 1);
        EXPECT_EQ(received, expected) << "caption of " << c.length << " characters";
    }
    EXPECT_EQ(memory.desktop.atomCount(), 0);
}

TEST_F(ProgressLinkTest, WhenNoAtomCanBeAddedOnlyTheActivateMessageGoes) {
    putProgressAppFile();
    openProgressWindow();
    memory.desktop.failAtoms(true);
    MVShowProgress(kCaption, kStatus, 0);
    EXPECT_EQ(received, Lines{"MV_ACTIVATE_PROGRESSAPP " + wParamOfApplicationWindow()});
}

TEST_F(ProgressLinkTest, HidingWithoutAProgressWindowSendsNothingAndAnswersZero) {
    EXPECT_EQ(MVHideProgress(), 0);
    EXPECT_TRUE(memory.desktop.sentMessages().empty());
    EXPECT_FALSE(toolbox->form().HideProgressAppTimer.enabled()) << "nothing was started, so no window is awaited";
}

// The floater's start-up is often over before the progress application it started has made its window: the
// request to step back waits for the window and reaches it once it is there, however late within half a minute.
TEST_F(ProgressLinkTest, AHideBeforeTheStartedProgramHasItsWindowReachesTheWindowOnceItIsThere) {
    putProgressAppFile();
    const toolbox::TfrmMervantaTools& tools = toolbox->form();
    for (const int lateMs : {100, 2500, 29'000}) {
        SCOPED_TRACE(lateMs);
        received.clear();
        memory.widgetset.advance(5000);  // the start timer of the round before has run out
        MVShowProgress(kCaption, kStatus, 0);
        EXPECT_EQ(MVHideProgress(), 0);
        EXPECT_TRUE(tools.HideProgressAppTimer.enabled());
        memory.widgetset.advance(lateMs);
        EXPECT_TRUE(received.empty());

        const platform::WindowHandle window = openProgressWindow();
        memory.widgetset.advance(toolbox::kOwedHideIntervalMs);
        EXPECT_EQ(received, Lines{"MV_INACTIVATE_PROGRESSAPP " + wParamOfApplicationWindow()});
        EXPECT_FALSE(tools.HideProgressAppTimer.enabled());
        memory.widgetset.advance(60'000);
        EXPECT_EQ(received.size(), 1u) << "told once";
        memory.desktop.destroyWindow(window);
    }
}

TEST_F(ProgressLinkTest, AShowAfterTheHideKeepsTheLateWindowShown) {
    putProgressAppFile();
    const struct {
        const char* what;
        int afterHideMs;
    } cases[] = {{"within the start's two seconds", 500}, {"starting a second copy", 2500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        received.clear();
        memory.widgetset.advance(5000);
        MVShowProgress(kCaption, kStatus, 0);
        MVHideProgress();
        memory.widgetset.advance(c.afterHideMs);
        MVShowProgress(u"Uppdaterar", u"Laddar ner ny version, vänta...", 0);
        EXPECT_FALSE(toolbox->form().HideProgressAppTimer.enabled());
        const platform::WindowHandle window = openProgressWindow();
        memory.widgetset.advance(60'000);
        EXPECT_TRUE(received.empty());
        memory.desktop.destroyWindow(window);
    }
    EXPECT_EQ(memory.shell.calls.size(), 3u);
}

TEST_F(ProgressLinkTest, AWindowThatHasNotComeHalfAMinuteAfterTheStartIsNoLongerAwaited) {
    putProgressAppFile();
    MVShowProgress(kCaption, kStatus, 0);
    memory.widgetset.advance(1000);
    MVHideProgress();
    memory.widgetset.advance(static_cast<int>(toolbox::kProgressWindowAwaitedMs));
    EXPECT_FALSE(toolbox->form().HideProgressAppTimer.enabled());
    EXPECT_EQ(memory.widgetset.runningTimers(), 0u);

    // A hide that comes after that time awaits nothing either.
    MVHideProgress();
    EXPECT_FALSE(toolbox->form().HideProgressAppTimer.enabled());
    openProgressWindow();
    memory.widgetset.advance(60'000);
    EXPECT_TRUE(received.empty());
}

TEST_F(ProgressLinkTest, AHideThatFindsTheWindowStopsAnEarlierOneFromWaiting) {
    putProgressAppFile();
    MVShowProgress(kCaption, kStatus, 0);
    MVHideProgress();
    openProgressWindow();
    MVHideProgress();
    EXPECT_FALSE(toolbox->form().HideProgressAppTimer.enabled());
    memory.widgetset.advance(60'000);
    EXPECT_EQ(received, Lines{"MV_INACTIVATE_PROGRESSAPP " + wParamOfApplicationWindow()});
}

TEST_F(ProgressLinkTest, HidingTellsTheWindowForWhichClientAndGivesItsAnswerBack) {
    openProgressWindow();
    answer = 77;
    EXPECT_EQ(MVHideProgress(), 77);
    EXPECT_EQ(received, Lines{"MV_INACTIVATE_PROGRESSAPP " + wParamOfApplicationWindow()});
}

// A progress application that hangs is given up on message by message: showing and hiding return (hiding with 0, as
// without a window), no atom is left behind, and the link is not left busy.
TEST_F(ProgressLinkTest, AHungProgressApplicationIsGivenUpOnAndTheCallsReturn) {
    putProgressAppFile();
    const platform::WindowHandle window = openProgressWindow();
    memory.desktop.setHung(memory.desktop.processOf(window), true);
    answer = 77;

    MVShowProgress(kCaption, kStatus, 0);
    EXPECT_EQ(MVHideProgress(), 0);
    EXPECT_TRUE(received.empty());
    const auto& sent = memory.desktop.sentMessages();
    ASSERT_EQ(sent.size(), 5u);  // style, caption, status, activate; then inactivate
    for (const auto& message : sent) EXPECT_TRUE(message.givenUp);
    EXPECT_EQ(memory.desktop.atomCount(), 0);

    memory.desktop.setHung(memory.desktop.processOf(window), false);
    MVShowProgress(kCaption, kStatus, 0);
    EXPECT_EQ(received, shownDefaultTexts());
}

TEST_F(ProgressLinkTest, ACallFromAHandlerWhileTheLinkIsBusyReturnsAtOnce) {
    putProgressAppFile();
    openProgressWindow();
    // Once only, so that a missing guard shows as extra messages rather than as endless recursion.
    bool nested = false;
    whileHandling = [&nested](const std::string& line) {
        if (nested || !line.starts_with("MV_SET_ACTIVE_TEMA")) return;
        nested = true;
        MVShowProgress(u"Inne", u"Inne", 0);
    };
    MVShowProgress(kCaption, kStatus, 0);
    EXPECT_EQ(received, shownDefaultTexts());

    // The flag went down with the outer call: the next call is shown in full again.
    received.clear();
    whileHandling = nullptr;
    MVShowProgress(kCaption, kStatus, 0);
    EXPECT_EQ(received, shownDefaultTexts());
}

TEST_F(ProgressLinkTest, AnErrorThatEndsACallDoesNotLeaveTheLinkBusy) {
    putProgressAppFile();
    openProgressWindow();
    whileHandling = [](const std::string&) { throw platform::Error(u"Fönstret svarar inte"); };
    EXPECT_THROW(MVShowProgress(kCaption, kStatus, 0), platform::Error);
    EXPECT_EQ(memory.desktop.atomCount(), 0);

    received.clear();
    whileHandling = nullptr;
    MVShowProgress(kCaption, kStatus, 0);
    EXPECT_EQ(received, shownDefaultTexts());
}

TEST_F(ProgressLinkTest, ResettingTheLocationMakesTheNextCallsLocateAgain) {
    putProgressAppFile();
    openProgressWindow();
    MVShowProgress(kCaption, kStatus, 0);
    ASSERT_EQ(toolbox::progressAppLocatedPath(), progressAppPath());
    toolbox::resetProgressAppLocation();
    EXPECT_EQ(toolbox::progressAppLocatedPath(), u"");
    received.clear();
    MVShowProgress(u"Hämtar bilder", u"Vänta...", 1);
    EXPECT_TRUE(received.empty());
}

TEST(ProgressAppCommandLine, QuotesTheTextsAndWritesTheClientWindowInDecimal) {
    EXPECT_EQ(toolbox::progressAppCommandLine(u"Två ord", u"Aqua Light Slate", u"", 0x1A2B),
              u"CAPTION=\"Två ord\" STYLE=\"Aqua Light Slate\" STATUS=\"\" VER=102 CLIENTHWND=6699 CLIENTPROC=0");
}

// The progress application's update check runs once per run, and only with the record connection open; the
// connection's state is read through the toolbox query, as every toolbox database service reads it.
class ProgressLinkWithRecordConnectionTest : public ProgressLinkTest {
protected:
    void SetUp() override {
        connection.setConnectionString(database.connectionString());
        query.setConnection(&connection);
        toolbox::setMVToolboxQuery(&query);
    }
    void TearDown() override { toolbox::setMVToolboxQuery(nullptr); }

    void openRecordConnection() {
        if (!database.unavailable().empty()) GTEST_SKIP() << database.unavailable();
        connection.open();
    }

    data::testing::TestDatabase database{data::testing::Backend::SQLite};
    data::Connection connection;
    data::Query query;
};

TEST_F(ProgressLinkWithRecordConnectionTest, WithoutTheConnectionTheFileIsUsedAndTheCheckWaitsForIt) {
    putProgressAppFile();
    openProgressWindow();
    MVShowProgress(kCaption, kStatus, 0);
    EXPECT_EQ(received, shownDefaultTexts());
    EXPECT_FALSE(toolbox::progressAppVersionAsked());

    // Until the newest version has been asked for, callers that need a located program see nothing.
    received.clear();
    MVShowProgress(u"Hämtar bilder", u"Vänta...", 1);
    EXPECT_TRUE(received.empty());

    openRecordConnection();
    if (IsSkipped()) return;
    MVShowProgress(kCaption, kStatus, 0);
    EXPECT_TRUE(toolbox::progressAppVersionAsked());
    EXPECT_EQ(received, shownDefaultTexts());

    received.clear();
    MVShowProgress(u"Hämtar bilder", u"Vänta...", 1);
    EXPECT_EQ(received, shownTexts("Hämtar bilder", "Vänta..."));
}

TEST_F(ProgressLinkWithRecordConnectionTest, WithTheConnectionOpenTheFirstCallAsksAndLaterCallsUseTheFile) {
    openRecordConnection();
    if (IsSkipped()) return;
    putProgressAppFile();
    openProgressWindow();
    MVShowProgress(u"Hämtar bilder", u"Vänta...", 1);
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(toolbox::progressAppVersionAsked());

    MVShowProgress(kCaption, kStatus, 0);
    EXPECT_TRUE(toolbox::progressAppVersionAsked());
    EXPECT_EQ(toolbox::progressAppLocatedPath(), progressAppPath());
    EXPECT_EQ(received, shownDefaultTexts());

    received.clear();
    MVShowProgress(u"Hämtar bilder", u"Vänta...", 1000000);
    EXPECT_EQ(received, shownTexts("Hämtar bilder", "Vänta..."));
}

TEST_F(ProgressLinkWithRecordConnectionTest, ANewRunOfTheToolboxAsksAgain) {
    openRecordConnection();
    if (IsSkipped()) return;
    putProgressAppFile();
    MVShowProgress(kCaption, kStatus, 0);
    ASSERT_TRUE(toolbox::progressAppVersionAsked());
    toolbox.reset();
    toolbox.emplace();
    EXPECT_FALSE(toolbox::progressAppVersionAsked());
    EXPECT_EQ(toolbox::progressAppLocatedPath(), u"");
}

}  // namespace
