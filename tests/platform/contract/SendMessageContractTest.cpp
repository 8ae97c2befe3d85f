// SendMessage runs the receiver before it returns, so a global atom added just before the send can be read by the
// receiver and deleted just after: the hand-over the program uses between processes.
#include "tests/platform/contract/ContractFixture.h"

namespace contract {
namespace {

using SendMessageContractTest = ContractTest;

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

}  // namespace
}  // namespace contract
