// The numbering of the simulated atom tables: freed numbers come back, a full table refuses, and registered
// messages live in a table of their own, as in Windows.
#include <gtest/gtest.h>

#include "platform/memory/AtomTable.h"
#include "platform/memory/SimulatedDesktop.h"

namespace platform {
namespace {

TEST(AtomTableTest, AFreedNumberIsTheNextOneGiven) {
    AtomTable table;
    const auto first = table.add(u"first");
    const auto second = table.add(u"second");
    EXPECT_EQ(first, 0xC000);
    EXPECT_EQ(second, 0xC001);
    EXPECT_TRUE(table.release(first));
    EXPECT_EQ(table.add(u"third"), first);
    EXPECT_EQ(table.name(first), std::optional<UString>(u"third"));
}

TEST(AtomTableTest, AFullTableRefusesUntilANumberIsFreed) {
    AtomTable table;
    for (int i = 0; i < 0x4000; ++i) ASSERT_NE(table.add(u"name" + intToText(i)), 0) << i;
    EXPECT_EQ(table.size(), 0x4000);
    EXPECT_EQ(table.add(u"one too many"), 0);
    EXPECT_EQ(table.add(u"NAME5"), 0xC005) << "an existing name still gets its atom";
    ASSERT_TRUE(table.release(0xC005));
    ASSERT_TRUE(table.release(0xC005));
    EXPECT_EQ(table.add(u"one too many"), 0xC005);
}

TEST(AtomTableTest, ReleasingWhatIsNotThereFails) {
    AtomTable table;
    EXPECT_FALSE(table.release(0xC000));
    EXPECT_TRUE(table.release(42)) << "integer atoms are never stored, so releasing one succeeds";
    EXPECT_EQ(table.name(42), std::optional<UString>(u"#42"));
    EXPECT_FALSE(table.holds(42));
}

TEST(AtomTableTest, RegisteredMessagesAreNoGlobalAtoms) {
    SimulatedDesktop desktop;
    const MessageId message = desktop.registerWindowMessage(u"SET_ACTIVE_PERSONNR");
    EXPECT_EQ(desktop.atomCount(), 0);
    UString name;
    EXPECT_EQ(desktop.globalGetAtomName(static_cast<Atom>(message), name, 256), 0);
    EXPECT_EQ(desktop.globalDeleteAtom(static_cast<Atom>(message)), message) << "nothing to delete";
    EXPECT_EQ(desktop.registerWindowMessage(u"set_active_personnr"), message);

    const Atom atom = desktop.globalAddAtom(u"19121212-1212");
    desktop.globalAddAtom(u"19121212-1212");
    EXPECT_EQ(desktop.atomCount(), 1) << "one name, whatever its count";
    desktop.globalDeleteAtom(atom);
    desktop.globalDeleteAtom(atom);
    EXPECT_EQ(desktop.atomCount(), 0);
}

}  // namespace
}  // namespace platform
