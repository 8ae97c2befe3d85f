// The global atom table: names of 1..255 characters, case-insensitive lookup, reference counts, integer atoms.
#include "tests/platform/contract/ContractFixture.h"

namespace contract {
namespace {

using platform::Atom;

class AtomContractTest : public ContractTest {
protected:
    // The name the table gives for `atom` through a buffer of `bufferChars`, or nothing when the call fails.
    std::optional<UString> nameOf(Atom atom, int bufferChars = 256) {
        UString name;
        const int copied = desktop().globalGetAtomName(atom, name, bufferChars);
        if (copied == 0) return std::nullopt;
        EXPECT_EQ(static_cast<std::size_t>(copied), name.size());
        return name;
    }
};

TEST_F(AtomContractTest, NameIsFoundWithoutRegardToCaseAndKeepsItsFirstSpelling) {
    const UString name = unique(u"KfContractAtom");
    const Atom atom = desktop().globalAddAtom(name);
    ASSERT_GE(atom, 0xC000);
    EXPECT_EQ(nameOf(atom), name);
    EXPECT_EQ(desktop().globalAddAtom(platform::lowerCase(name)), atom);
    EXPECT_EQ(nameOf(atom), name);
    EXPECT_EQ(desktop().globalDeleteAtom(atom), 0);
    EXPECT_EQ(desktop().globalDeleteAtom(atom), 0);
}

TEST_F(AtomContractTest, EachAdditionHoldsTheAtomUntilItsDeletion) {
    const UString name = unique(u"KfContractCounted");
    const Atom atom = desktop().globalAddAtom(name);
    ASSERT_NE(atom, 0);
    ASSERT_EQ(desktop().globalAddAtom(name), atom);

    EXPECT_EQ(desktop().globalDeleteAtom(atom), 0);
    EXPECT_EQ(nameOf(atom), name) << "one reference is left";
    EXPECT_EQ(desktop().globalDeleteAtom(atom), 0);
    EXPECT_EQ(nameOf(atom), std::nullopt) << "the last reference is gone";
    // Deleting an atom that is gone fails, and Windows answers with the atom itself.
    EXPECT_EQ(desktop().globalDeleteAtom(atom), atom);
}

TEST_F(AtomContractTest, NamesHoldOneTo255Characters) {
    const UString base = unique(u"KfContractLongest");
    const UString longest = base + UString(255 - base.size(), u'y');
    const Atom atom = desktop().globalAddAtom(longest);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(nameOf(atom, 256), longest);
    EXPECT_EQ(desktop().globalAddAtom(longest + u"y"), 0);
    EXPECT_EQ(desktop().globalAddAtom(u""), 0);
    desktop().globalDeleteAtom(atom);
}

TEST_F(AtomContractTest, ASmallBufferGetsTheStartOfTheName) {
    const UString name = unique(u"KfContractCut");
    const Atom atom = desktop().globalAddAtom(name);
    ASSERT_NE(atom, 0);
    // GlobalGetAtomNameW fills the whole buffer, leaving out the terminating null when the name does not fit.
    EXPECT_EQ(nameOf(atom, 6), name.substr(0, 6));
    EXPECT_EQ(nameOf(atom, 0), std::nullopt);
    desktop().globalDeleteAtom(atom);
}

TEST_F(AtomContractTest, HashAndDigitsNameAnIntegerAtomThatIsNotStored) {
    struct Case {
        UString name;
        Atom atom;  // 0xFFFF: a string atom of the table
    };
    const Case cases[] = {
        {u"#123", 123}, {u"#00123", 123}, {u"#49151", 0xBFFF}, {u"#0", 0},
        {u"#49152", 0}, {u"#65536", 0},   {u"#12a", 0xFFFF},   {u"#", 0xFFFF},
    };
    for (const Case& c : cases) {
        // A unique tail would change the name's meaning, so these names are added and deleted at once.
        const Atom atom = desktop().globalAddAtom(c.name);
        if (c.atom == 0xFFFF) {
            EXPECT_GE(atom, 0xC000) << platform::toUtf8(c.name);
            EXPECT_EQ(nameOf(atom), c.name);
        } else {
            EXPECT_EQ(atom, c.atom) << platform::toUtf8(c.name);
        }
        if (atom != 0) {
            EXPECT_EQ(desktop().globalDeleteAtom(atom), 0) << platform::toUtf8(c.name);
        }
    }
    // An integer atom's name is its number; deleting one changes nothing.
    EXPECT_EQ(nameOf(123), u"#123");
    EXPECT_EQ(desktop().globalDeleteAtom(123), 0);
    EXPECT_EQ(nameOf(123), u"#123");
    EXPECT_EQ(nameOf(0), std::nullopt);
}

}  // namespace
}  // namespace contract
