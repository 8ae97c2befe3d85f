// The desktop's record of sent messages, which tests use to see what the program told other programs, and the
// switches that make registrations and atoms fail.
#include <gtest/gtest.h>

#include "platform/memory/SimulatedDesktop.h"

namespace platform {
namespace {

class SentMessagesTest : public ::testing::Test {
protected:
    SimulatedDesktop desktop;
    ProcessId tessel = desktop.newProcess();
    WindowHandle target = desktop.createWindow(SimulatedWindowSpec{u"TTessel", u"Tessel32", 0, true, tessel});
};

TEST_F(SentMessagesTest, TheAtomNameIsTheOneTheTableHeldAtDelivery) {
    const Atom atom = desktop.globalAddAtom(u"19121212-1212");
    desktop.sendMessage(target, 0xC100, 0, atom);
    desktop.globalDeleteAtom(atom);
    desktop.sendMessage(target, 0xC100, 0, atom);  // the atom is gone by now
    desktop.sendMessage(target, 0xC100, 0, 123);   // a number below the string atoms names none
    desktop.sendMessage(target, 0xC100, 0, 0);

    const auto& sent = desktop.sentMessages();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].atomName, std::optional<UString>(u"19121212-1212"));
    EXPECT_EQ(sent[1].atomName, std::nullopt);
    EXPECT_EQ(sent[2].atomName, std::nullopt);
    EXPECT_EQ(sent[3].atomName, std::nullopt);
    EXPECT_EQ(desktop.atomCount(), 0);
}

TEST_F(SentMessagesTest, EverySendIsRecordedAlsoToAWindowWithoutHandlerOrNoWindowAtAll) {
    EXPECT_EQ(desktop.sendMessage(target, wm::User + 1, 5, -6), 0);
    EXPECT_EQ(desktop.sendMessage(0, wm::Close, 0, 0), 0);
    const auto& sent = desktop.sentMessages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].target, target);
    EXPECT_EQ(sent[0].message, wm::User + 1);
    EXPECT_EQ(sent[0].wParam, 5u);
    EXPECT_EQ(sent[0].lParam, -6);
    EXPECT_EQ(sent[1].target, 0u);
}

TEST_F(SentMessagesTest, AHandlerMayDestroyItsOwnWindow) {
    desktop.setHandler(target, [this](MessageId, WParam, LParam) {
        desktop.destroyWindow(target);
        return 7;
    });
    EXPECT_EQ(desktop.sendMessage(target, wm::Close, 0, 0), 7);
    EXPECT_FALSE(desktop.isWindow(target));
    EXPECT_EQ(desktop.sendMessage(target, wm::Close, 0, 0), 0);
}

TEST_F(SentMessagesTest, AHandlerMayReplaceItself) {
    desktop.setHandler(target, [this](MessageId, WParam, LParam) {
        desktop.setHandler(target, [](MessageId, WParam, LParam) { return 2; });
        return 1;
    });
    EXPECT_EQ(desktop.sendMessage(target, wm::User, 0, 0), 1);
    EXPECT_EQ(desktop.sendMessage(target, wm::User, 0, 0), 2);
}

TEST_F(SentMessagesTest, FailingRegistrationsAnswerZeroUntilSwitchedOff) {
    const MessageId before = desktop.registerWindowMessage(u"SET_ACTIVE_PATIENT");
    desktop.failRegistrations(true);
    EXPECT_EQ(desktop.registerWindowMessage(u"SET_ACTIVE_PATIENT"), 0u);
    EXPECT_EQ(desktop.registerWindowMessage(u"SET_ACTIVE_FLIK"), 0u);
    desktop.failRegistrations(false);
    EXPECT_EQ(desktop.registerWindowMessage(u"SET_ACTIVE_PATIENT"), before);
    EXPECT_NE(desktop.registerWindowMessage(u"SET_ACTIVE_FLIK"), 0u);
}

TEST_F(SentMessagesTest, FailingAtomsStopOnlyTheAdding) {
    const Atom held = desktop.globalAddAtom(u"held");
    desktop.failAtoms(true);
    EXPECT_EQ(desktop.globalAddAtom(u"new"), 0);
    EXPECT_EQ(desktop.globalAddAtom(u"held"), 0);
    UString name;
    EXPECT_EQ(desktop.globalGetAtomName(held, name, 256), 4);
    EXPECT_EQ(desktop.globalDeleteAtom(held), 0);
    EXPECT_EQ(desktop.atomCount(), 0);
    desktop.failAtoms(false);
    EXPECT_NE(desktop.globalAddAtom(u"new"), 0);
}

}  // namespace
}  // namespace platform
