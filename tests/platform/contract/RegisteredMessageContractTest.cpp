// RegisterWindowMessage: one number per name, whatever the letter case, in the range Windows reserves for them.
#include "tests/platform/contract/ContractFixture.h"

namespace contract {
namespace {

using RegisteredMessageContractTest = ContractTest;

TEST_F(RegisteredMessageContractTest, SameNameGivesTheSameNumberWhateverTheCase) {
    const UString name = unique(u"KfContractMessage");
    const platform::MessageId first = desktop().registerWindowMessage(name);
    EXPECT_GE(first, 0xC000u);
    EXPECT_LE(first, 0xFFFFu);
    EXPECT_EQ(desktop().registerWindowMessage(name), first);
    EXPECT_EQ(desktop().registerWindowMessage(platform::lowerCase(name)), first);
    EXPECT_EQ(desktop().registerWindowMessage(platform::upperCase(name)), first);

    const platform::MessageId other = desktop().registerWindowMessage(unique(u"KfContractOtherMessage"));
    EXPECT_GE(other, 0xC000u);
    EXPECT_NE(other, first);
}

TEST_F(RegisteredMessageContractTest, NamesMustHoldOneTo255Characters) {
    EXPECT_EQ(desktop().registerWindowMessage(u""), 0u);
    const UString base = unique(u"KfContractLong");
    const UString longest = base + UString(255 - base.size(), u'x');
    EXPECT_GE(desktop().registerWindowMessage(longest), 0xC000u);
    EXPECT_EQ(desktop().registerWindowMessage(longest + u"x"), 0u);
}

}  // namespace
}  // namespace contract
