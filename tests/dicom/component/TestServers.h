// The DICOM test servers that run-tests.sh starts (tools/dicom/start-test-servers.sh), as the environment names them,
// and the test data they hold (tools/dicom/make-test-data.sh).
#pragma once

#include <optional>
#include <string>

#include "platform/Text.h"

namespace dicomtest {

// A server: "address port AETitle" in KF_TEST_ORTHANC or KF_TEST_DCMQRSCP.
struct TestNode {
    std::string variable;  // the environment variable that named it
    platform::UString address;
    int port = 0;
    platform::UString aeTitle;
};

// The move destination both servers know: "AETitle port" in KF_TEST_DICOM_RECEIVER.
struct TestReceiver {
    platform::UString aeTitle;
    int port = 0;
};

// Empty when the variable is unset (the tests then skip); an error text in `problem` when it is set but malformed.
std::optional<TestNode> testNode(const char* variable, std::string& problem);
std::optional<TestReceiver> testReceiver(std::string& problem);

// The calling AE title the tests use.
inline constexpr char16_t kLocalAe[] = u"KFTESTSCU";

// The data: three patients, four studies, five series, seven images.
inline constexpr char16_t kUidRoot[] = u"2.25.4711000000";
inline constexpr char16_t kHyphenPatient[] = u"19121212-1212";   // studies 1 and 2, images 1 to 4
inline constexpr char16_t kPlainPatient[] = u"191212121212";     // study 3, images 5 and 6 (6 has an icon)
inline constexpr char16_t kSwedishPatient[] = u"20010101-0002";  // study 4, image 7, "Öberg^Åsa"

// The UIDs of the data: study n is root.n, its series s root.n.s, image i of it root.n.s.i.
platform::UString studyUid(int study);
platform::UString seriesUid(int study, int series);
platform::UString imageUid(int study, int series, int image);

}  // namespace dicomtest
