// KF_ASSERT: on in the native test build, where a broken invariant stops the program at its place.
#include <gtest/gtest.h>

#include "platform/Assert.h"

namespace platform::testing {
namespace {

#if defined(KF_ASSERTIONS)
TEST(AssertDeathTest, ABrokenInvariantAbortsNamingThePlaceAndTheCondition) {
    const std::size_t fields = 2;
    const std::size_t values = 3;
    EXPECT_DEATH(KF_ASSERT(values == fields), "AssertTest\\.cpp:[0-9]+: assertion failed: values == fields");
}
#endif

TEST(AssertTest, TheConditionIsEvaluatedOnlyWhereAssertionsAreOn) {
    int evaluations = 0;
    KF_ASSERT(++evaluations == 1);
#if defined(KF_ASSERTIONS)
    EXPECT_EQ(evaluations, 1);
#else
    EXPECT_EQ(evaluations, 0);
#endif
}

}  // namespace
}  // namespace platform::testing
