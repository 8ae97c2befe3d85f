// FormatMessage's texts for the error codes the registry answers. Their wording differs between Windows and Wine,
// so the contract holds to their shape: one text per code, ending in a line break, and none for a code without one.
#include <set>

#include "tests/platform/contract/ContractFixture.h"

namespace contract {
namespace {

using SystemErrorContractTest = ContractTest;

TEST_F(SystemErrorContractTest, KnownCodesHaveTheirOwnTextEndingInALineBreak) {
    std::set<UString> texts;
    for (long code : {platform::win32error::FileNotFound, platform::win32error::AccessDenied,
                      platform::win32error::InvalidParameter, platform::win32error::MoreData}) {
        const UString text = contract().systemInfo().systemErrorMessage(code);
        ASSERT_GE(text.size(), 3u) << code;
        EXPECT_EQ(text.substr(text.size() - 2), u"\r\n") << code;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), 4u);
    EXPECT_EQ(contract().systemInfo().systemErrorMessage(12345678), u"");
}

}  // namespace
}  // namespace contract
