// Several programs on one simulated desktop: each window belongs to a process, a message is handled in the process
// of its window, and a process that ends takes its windows with it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/memory/SimulatedDesktop.h"

namespace platform {
namespace {

class SimulatedProcessesTest : public ::testing::Test {
protected:
    WindowHandle window(ProcessId process, WindowHandle parent = 0, const UString& className = u"TWindow") {
        return desktop.createWindow(SimulatedWindowSpec{className, u"", parent, true, process});
    }

    SimulatedDesktop desktop;
    ProcessId tessel = desktop.newProcess();
    ProcessId dental = desktop.newProcess();
};

TEST_F(SimulatedProcessesTest, AMessageIsHandledInTheProcessOfItsWindow) {
    const WindowHandle target = window(tessel);
    ProcessId handledIn = -1;
    desktop.setHandler(target, [&](MessageId, WParam, LParam) {
        handledIn = desktop.currentProcess();
        return 1;
    });

    EXPECT_EQ(desktop.sendMessage(target, wm::User, 0, 0), 1);
    EXPECT_EQ(handledIn, tessel);
    EXPECT_EQ(desktop.currentProcess(), 0) << "the sender is the calling process again";
    EXPECT_EQ(desktop.sentMessages().back().sender, 0);
}

TEST_F(SimulatedProcessesTest, AHandlerThatThrowsLeavesTheSenderTheCallingProcess) {
    const WindowHandle target = window(dental);
    desktop.setHandler(target, [](MessageId, WParam, LParam) -> LResult { throw std::runtime_error("crash"); });
    EXPECT_THROW(desktop.sendMessage(target, wm::User, 0, 0), std::runtime_error);
    EXPECT_EQ(desktop.currentProcess(), 0);
}

TEST_F(SimulatedProcessesTest, ASendFromAHandlerIsRecordedAsSentByThatHandlersProcess) {
    const WindowHandle floater = window(0);
    const WindowHandle record = window(tessel);
    desktop.setHandler(record, [&](MessageId, WParam, LParam) { return desktop.sendMessage(floater, wm::User, 2, 0); });
    desktop.setHandler(floater, [](MessageId, WParam wParam, LParam) { return static_cast<LResult>(wParam * 10); });

    EXPECT_EQ(desktop.sendMessage(record, wm::User, 1, 0), 20);
    const auto& sent = desktop.sentMessages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].target, record);
    EXPECT_EQ(sent[0].sender, 0);
    EXPECT_EQ(sent[1].target, floater);
    EXPECT_EQ(sent[1].sender, tessel);
}

TEST_F(SimulatedProcessesTest, EndingAProcessTakesAllItsWindowsAndOnlyThose) {
    const WindowHandle main = window(tessel);
    const WindowHandle child = window(tessel, main);
    const WindowHandle other = window(dental);
    const WindowHandle foreignChild = window(dental, main);  // a child of another process's window
    ASSERT_TRUE(desktop.setForegroundWindow(main));

    desktop.endProcess(tessel);
    EXPECT_FALSE(desktop.isWindow(main));
    EXPECT_FALSE(desktop.isWindow(child));
    EXPECT_FALSE(desktop.isWindow(foreignChild)) << "a child goes with its parent";
    EXPECT_TRUE(desktop.isWindow(other));
    EXPECT_EQ(desktop.foregroundWindow(), 0u);
    EXPECT_EQ(desktop.topLevelWindows(), std::vector<WindowHandle>{other});
}

TEST_F(SimulatedProcessesTest, WindowsOfAllProcessesShareOneStackingOrder) {
    const WindowHandle first = window(tessel);
    const WindowHandle second = window(dental);
    const WindowHandle third = window(0);
    EXPECT_EQ(desktop.topLevelWindows(), (std::vector<WindowHandle>{third, second, first}));
    EXPECT_EQ(desktop.processOf(first), tessel);
    EXPECT_EQ(desktop.processOf(second), dental);
    EXPECT_EQ(desktop.processOf(third), 0);
}

TEST_F(SimulatedProcessesTest, BuildingOnWhatDoesNotExistIsAFaultOfTheTest) {
    EXPECT_THROW(window(99), std::invalid_argument);
    EXPECT_THROW(window(tessel, 0x7777), std::invalid_argument);
    EXPECT_THROW(desktop.setCurrentProcess(99), std::invalid_argument);

    const WindowHandle gone = window(tessel);
    desktop.destroyWindow(gone);
    desktop.destroyWindow(gone);  // harmless the second time
    EXPECT_THROW(desktop.setWindowText(gone, u"x"), std::invalid_argument);
    EXPECT_THROW(desktop.setHandler(gone, nullptr), std::invalid_argument);
    EXPECT_THROW(desktop.setVisible(gone, true), std::invalid_argument);
    EXPECT_THROW(desktop.setMinimized(gone, true), std::invalid_argument);
    EXPECT_THROW(desktop.moveToTop(gone), std::invalid_argument);
    EXPECT_THROW(desktop.moveToBottom(gone), std::invalid_argument);
    EXPECT_THROW(desktop.processOf(gone), std::invalid_argument);
}

// A hung process takes no messages: every one of its windows is given up on by a bounded send, which the log of
// sent messages shows; a plain send, which would never return, is the test's fault to see. Once it takes its
// messages again, it answers.
TEST_F(SimulatedProcessesTest, AHungProcessIsGivenUpOnByTheBoundedSendUntilItAnswersAgain) {
    const WindowHandle main = window(tessel);
    const WindowHandle child = window(tessel, main);
    const WindowHandle elsewhere = window(dental);
    int handled = 0;
    for (WindowHandle target : {main, child, elsewhere}) {
        desktop.setHandler(target, [&handled](MessageId, WParam, LParam) {
            ++handled;
            return 9;
        });
    }
    desktop.setHung(tessel, true);

    EXPECT_EQ(desktop.sendMessageTimeout(main, wm::User, 0, 0, 1000), std::nullopt);
    EXPECT_EQ(desktop.sendMessageTimeout(child, wm::User, 0, 0, 1000), std::nullopt);
    EXPECT_EQ(handled, 0);
    EXPECT_THROW(desktop.sendMessage(main, wm::User, 0, 0), std::logic_error);
    EXPECT_EQ(desktop.sendMessageTimeout(elsewhere, wm::User, 0, 0, 1000), std::optional<LResult>(9));
    EXPECT_EQ(desktop.currentProcess(), 0);

    const auto& sent = desktop.sentMessages();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_TRUE(sent[0].givenUp);
    EXPECT_TRUE(sent[1].givenUp);
    EXPECT_FALSE(sent[3].givenUp);

    desktop.setHung(tessel, false);
    EXPECT_EQ(desktop.sendMessageTimeout(main, wm::User, 0, 0, 1000), std::optional<LResult>(9));
    EXPECT_EQ(desktop.sendMessage(child, wm::User, 0, 0), 9);
    EXPECT_THROW(desktop.setHung(99, true), std::invalid_argument);
}

TEST_F(SimulatedProcessesTest, TheCallingProcessCanBeChanged) {
    desktop.setCurrentProcess(dental);
    EXPECT_EQ(desktop.currentProcess(), dental);
    desktop.sendMessage(0, wm::User, 0, 0);
    EXPECT_EQ(desktop.sentMessages().back().sender, dental);
}

}  // namespace
}  // namespace platform
