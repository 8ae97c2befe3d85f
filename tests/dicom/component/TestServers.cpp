#include "tests/dicom/component/TestServers.h"

#include <cstdlib>
#include <sstream>

namespace dicomtest {

std::optional<TestNode> testNode(const char* variable, std::string& problem) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return std::nullopt;
    std::istringstream fields(value);
    std::string address, aeTitle;
    int port = 0;
    if (!(fields >> address >> port >> aeTitle)) {
        problem = std::string(variable) + " is \"" + value + "\", not \"address port AETitle\"";
        return std::nullopt;
    }
    return TestNode{variable, platform::fromUtf8(address), port, platform::fromUtf8(aeTitle)};
}

std::optional<TestReceiver> testReceiver(std::string& problem) {
    const char* value = std::getenv("KF_TEST_DICOM_RECEIVER");
    if (!value || !*value) return std::nullopt;
    std::istringstream fields(value);
    std::string aeTitle;
    int port = 0;
    if (!(fields >> aeTitle >> port)) {
        problem = std::string("KF_TEST_DICOM_RECEIVER is \"") + value + "\", not \"AETitle port\"";
        return std::nullopt;
    }
    return TestReceiver{platform::fromUtf8(aeTitle), port};
}

platform::UString studyUid(int study) {
    return platform::UString(kUidRoot) + u"." + platform::intToText(study);
}

platform::UString seriesUid(int study, int series) {
    return studyUid(study) + u"." + platform::intToText(series);
}

platform::UString imageUid(int study, int series, int image) {
    return seriesUid(study, series) + u"." + platform::intToText(image);
}

}  // namespace dicomtest
