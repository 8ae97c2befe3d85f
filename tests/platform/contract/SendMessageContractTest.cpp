// SendMessage runs the receiver before it returns, so a global atom added just before the send can be read by the
// receiver and deleted just after: the hand-over the program uses between processes.
#include <optional>

#include "tests/platform/contract/ContractFixture.h"

namespace contract {
namespace {

using SendMessageContractTest = ContractTest;
namespace wm = platform::wm;

TEST_F(SendMessageContractTest, ReceiverHandlesTheMessageBeforeTheSendReturnsAndItsAnswerComesBack) {
    const platform::WindowHandle target =
        contract().createWindow(unique(u"KfContractReceiver"), u"", 0, false, /*answer=*/4711);
    const platform::MessageId message = desktop().registerWindowMessage(unique(u"KfContractHandOver"));
    ASSERT_NE(message, 0u);

    EXPECT_EQ(desktop().sendMessage(target, message, 7, 42), 4711);
    const auto received = contract().received(target);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, message);
    EXPECT_EQ(received[0].wParam, 7u);
    EXPECT_EQ(received[0].lParam, 42);
    EXPECT_FALSE(received[0].atomName.has_value());
}

TEST_F(SendMessageContractTest, AtomAddedBeforeTheSendIsReadableWhileTheMessageIsHandled) {
    const platform::WindowHandle target = contract().createWindow(unique(u"KfContractAtomReceiver"), u"", 0, false);
    const platform::MessageId message = desktop().registerWindowMessage(unique(u"KfContractAtomMessage"));
    const UString text = unique(u"19121212-1212");

    const platform::Atom atom = desktop().globalAddAtom(text);
    ASSERT_NE(atom, 0);
    desktop().sendMessage(target, message, 0, atom);
    EXPECT_EQ(desktop().globalDeleteAtom(atom), 0);

    const auto received = contract().received(target);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].lParam, atom);
    EXPECT_EQ(received[0].atomName, std::optional<UString>(text));
    UString after;
    EXPECT_EQ(desktop().globalGetAtomName(atom, after, 256), 0) << "the atom does not outlive the hand-over";
}

// The bounded send: a receiver that answers is heard as with sendMessage; one whose thread takes no messages (a
// program that hangs) is given up on and the sender goes on, as it is when there is no window at all.
TEST_F(SendMessageContractTest, BoundedSendGivesTheAnswerOfAWindowThatAnswers) {
    const platform::WindowHandle target =
        contract().createWindow(unique(u"KfContractBoundedReceiver"), u"", 0, false, /*answer=*/4711);
    const platform::MessageId message = desktop().registerWindowMessage(unique(u"KfContractBounded"));

    EXPECT_EQ(desktop().sendMessageTimeout(target, message, 7, 42, 10'000), std::optional<platform::LResult>(4711));
    const auto received = contract().received(target);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, message);
    EXPECT_EQ(received[0].wParam, 7u);
    EXPECT_EQ(received[0].lParam, 42);
}

TEST_F(SendMessageContractTest, BoundedSendGivesUpOnAWindowWhoseThreadTakesNoMessages) {
    const platform::WindowHandle hung = contract().createHungWindow(unique(u"KfContractHung"));
    const platform::MessageId message = desktop().registerWindowMessage(unique(u"KfContractToTheHung"));
    ASSERT_TRUE(desktop().isWindow(hung));

    EXPECT_EQ(desktop().sendMessageTimeout(hung, message, 0, 0, 200), std::nullopt);
    // The sender goes on: its own windows still answer.
    const platform::WindowHandle own = contract().createWindow(unique(u"KfContractStillAnswers"), u"", 0, false, 1);
    EXPECT_EQ(desktop().sendMessageTimeout(own, message, 0, 0, 10'000), std::optional<platform::LResult>(1));
}

TEST_F(SendMessageContractTest, BoundedSendToAWindowThatIsGoneGivesNothing) {
    const platform::WindowHandle gone = contract().createWindow(unique(u"KfContractGone"), u"", 0, false, 5);
    contract().destroyWindow(gone);
    EXPECT_EQ(desktop().sendMessageTimeout(gone, wm::Null, 0, 0, 10'000), std::nullopt);
    EXPECT_EQ(desktop().sendMessageTimeout(0, wm::Null, 0, 0, 10'000), std::nullopt);
}

}  // namespace
}  // namespace contract
