// Runs the end-to-end tests under Wine; the floater under test is KalvexFloater.exe beside this program.
#include <gtest/gtest.h>

int wmain(int argc, wchar_t** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
