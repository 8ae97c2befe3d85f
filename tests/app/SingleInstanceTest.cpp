#include <gtest/gtest.h>

#include "app/KalvexFloater.h"
#include "app/PatientMessages.h"
#include "app/SingleInstance.h"
#include "platform/memory/MemoryPlatform.h"
#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"
#include "tests/app/DemoDatabases.h"

namespace app {
namespace {

using platform::SimulatedWindowSpec;
using platform::UString;

class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() { other = platform.desktop.newProcess(); }

    platform::WindowHandle window(const UString& className, const UString& title) {
        return platform.desktop.createWindow(SimulatedWindowSpec{className, title, 0, true, other});
    }
    // A floater already running in another process: its application window and its floater window.
    platform::WindowHandle runningFloater(const UString& applicationTitle = u"Kalvexfloater") {
        window(u"TApplication", applicationTitle);
        const auto floater = window(u"TKalvexFloaterFrm", u"KalvexFloaterFrm");
        platform.desktop.setHandler(floater, [](platform::MessageId, platform::WParam, platform::LParam) { return 1; });
        return floater;
    }
    std::vector<platform::SimulatedDesktop::SentMessage> sentTo(platform::WindowHandle target) {
        std::vector<platform::SimulatedDesktop::SentMessage> found;
        for (const auto& sent : platform.desktop.sentMessages()) {
            if (sent.target == target) found.push_back(sent);
        }
        return found;
    }

    platform::MemoryPlatform platform{testing::kFloaterProgramFile};
    platform::ProcessId other = 0;
};

TEST_F(SingleInstanceTest, NoRunningFloaterMeansThisProcessBecomesTheFloater) {
    EXPECT_FALSE(ForwardToRunningInstance());
    EXPECT_EQ(OtherFloaterWindow(), 0u);
    EXPECT_TRUE(platform.desktop.sentMessages().empty());
    // The three messages are registered on every start.
    EXPECT_NE(patientMessages().SET_ACTIVE_FLIK, 0u);
    EXPECT_NE(patientMessages().SET_ACTIVE_PATIENT, 0u);
    EXPECT_NE(patientMessages().SET_ACTIVE_PERSONNR, 0u);
}

TEST_F(SingleInstanceTest, ApplicationWindowWithoutFloaterWindowIsNotARunningFloater) {
    window(u"TApplication", u"Kalvexfloater");
    window(u"TSomethingElse", u"KalvexFloaterFrm");
    EXPECT_FALSE(ForwardToRunningInstance());
    EXPECT_EQ(OtherFloaterWindow(), 0u);
}

TEST_F(SingleInstanceTest, FloaterWindowWithoutApplicationWindowIsNotARunningFloater) {
    window(u"TKalvexFloaterFrm", u"KalvexFloaterFrm");
    EXPECT_FALSE(ForwardToRunningInstance());
}

TEST_F(SingleInstanceTest, FirstArgumentTravelsAsAnAtomThatIsGoneAfterwards) {
    const auto floater = runningFloater();
    platform.systemInfo.arguments = {u"19121212-1212", u"ignored"};

    EXPECT_TRUE(ForwardToRunningInstance());
    EXPECT_EQ(OtherFloaterWindow(), floater);
    const auto sent = sentTo(floater);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, patientMessages().SET_ACTIVE_PERSONNR);
    EXPECT_EQ(sent[0].wParam, 0u);
    EXPECT_GE(sent[0].lParam, 0xC000);
    EXPECT_EQ(sent[0].atomName, std::optional<UString>(u"19121212-1212"));
    EXPECT_EQ(platform.desktop.atomCount(), 0);
}

TEST_F(SingleInstanceTest, RecognisesAFloaterThatHasFinishedItsStartUpAndAnyLetterCase) {
    window(u"TApplication", u"Mervanta Kalvex-koppling");
    const auto floater = window(u"tkalvexfloaterfrm", u"whatever");
    EXPECT_TRUE(ForwardToRunningInstance());
    EXPECT_EQ(OtherFloaterWindow(), floater);
}

TEST_F(SingleInstanceTest, TextsThatAreNotAtomsAreSentWithLParamZero) {
    const auto floater = runningFloater();
    for (const std::vector<UString>& arguments : {std::vector<UString>{}, std::vector<UString>{u" "},
                                                  std::vector<UString>{u"\x01"
                                                                       u"19121212-1212"},
                                                  std::vector<UString>{UString(256, u'1')}}) {
        platform.systemInfo.arguments = arguments;
        const auto before = sentTo(floater).size();
        EXPECT_TRUE(ForwardToRunningInstance());
        const auto sent = sentTo(floater);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().lParam, 0);
        EXPECT_FALSE(sent.back().atomName.has_value());
    }
}

TEST_F(SingleInstanceTest, UpdateAllIsHandedOverLikeANumber) {
    const auto floater = runningFloater();
    platform.systemInfo.arguments = {u"UPDATE_ALL"};
    EXPECT_TRUE(ForwardToRunningInstance());
    ASSERT_EQ(sentTo(floater).size(), 1u);
    EXPECT_EQ(sentTo(floater)[0].atomName, std::optional<UString>(u"UPDATE_ALL"));
}

TEST_F(SingleInstanceTest, WhenNoAtomCanBeAddedNothingIsSentAndTheStartStillEnds) {
    const auto floater = runningFloater();
    platform.systemInfo.arguments = {u"19121212-1212"};
    platform.desktop.failAtoms(true);
    EXPECT_TRUE(ForwardToRunningInstance());
    EXPECT_TRUE(sentTo(floater).empty());
}

// A running floater that hangs does not hold the second start: the hand-over is given up on, its atom deleted, and
// the start ends as it does when the text cannot be handed over.
TEST_F(SingleInstanceTest, AHungRunningFloaterIsGivenUpOnAndTheStartStillEnds) {
    const auto floater = runningFloater();
    platform.desktop.setHung(other, true);
    platform.systemInfo.arguments = {u"19121212-1212"};

    EXPECT_TRUE(ForwardToRunningInstance());
    const auto sent = sentTo(floater);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].givenUp);
    EXPECT_EQ(sent[0].atomName, std::optional<UString>(u"19121212-1212"));
    EXPECT_EQ(platform.desktop.atomCount(), 0);
}

TEST_F(SingleInstanceTest, TheFirstFloaterWindowInStackingOrderIsTheTarget) {
    window(u"TApplication", u"Kalvexfloater");
    const auto lower = window(u"TKalvexFloaterFrm", u"lower");
    const auto upper = window(u"TKalvexFloaterFrm", u"upper");
    EXPECT_TRUE(ForwardToRunningInstance());
    EXPECT_EQ(OtherFloaterWindow(), upper);
    platform.desktop.moveToTop(lower);
    EXPECT_TRUE(ForwardToRunningInstance());
    EXPECT_EQ(OtherFloaterWindow(), lower);
}

TEST(AtomHandOver, OnlyTextsAboveABlankThatFitAnAtomTravelAsAtoms) {
    struct Case {
        UString text;
        bool asAtom;
    };
    const Case cases[] = {
        {u"", false},
        {u" ", false},
        {u"\t19121212-1212", false},
        {u"\x1F", false},
        {u" x", true},
        {u"!", true},
        {u"19121212-1212", true},
        {UString(255, u'9'), true},
        {UString(256, u'9'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(travelsAsAtom(c.text), c.asAtom) << platform::toUtf8(c.text);
    }
}

TEST_F(SingleInstanceTest, ASecondStartEndsWithExitCodeZeroWithoutCreatingAFloater) {
    runningFloater();
    platform.systemInfo.arguments = {u"19121212-1212"};
    EXPECT_EQ(KalvexFloater(), 0);
    EXPECT_EQ(ui::application().mainForm(), nullptr);
}

// A copy that the update check started waits for the floater that started it to end, and then becomes the floater.
TEST_F(SingleInstanceTest, ARestartedCopyWaitsForTheEndingFloaterAndTakesOver) {
    const platform::WindowHandle old = runningFloater();
    platform.systemInfo.arguments = {u"RESTARTING=1", u"pnr=19121212-1212"};
    ui::Timer ending(nullptr, u"OldFloaterEnds", 2000, true);
    ending.onTimer = [&](platform::Component&) {
        ending.setEnabled(false);
        platform.desktop.destroyWindow(old);
    };
    EXPECT_FALSE(ForwardToRunningInstance());
    EXPECT_EQ(OtherFloaterWindow(), 0u);
    EXPECT_TRUE(sentTo(old).empty());
}

// A floater that is still there when the bounded wait ends is running, not ending: the one-floater rule holds.
TEST_F(SingleInstanceTest, ARestartedCopyHandsOverToAFloaterThatDoesNotEnd) {
    const platform::WindowHandle old = runningFloater();
    platform.systemInfo.arguments = {u"RESTARTING=1"};
    const std::uint64_t start = platform.widgetset.nowMs();
    EXPECT_TRUE(ForwardToRunningInstance());
    EXPECT_GE(platform.widgetset.nowMs() - start, static_cast<std::uint64_t>(kRestartWaitMs));
    EXPECT_EQ(OtherFloaterWindow(), old);
    EXPECT_EQ(sentTo(old).size(), 1u);
}

}  // namespace
}  // namespace app
