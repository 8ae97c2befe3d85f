// dicom_component_tests.exe: the DICOM component's tests in the Windows build, run under Wine against the test run's
// DICOM servers. The program is linked with -municode, so its entry is wmain.
#include <gtest/gtest.h>

int wmain(int argc, wchar_t** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
