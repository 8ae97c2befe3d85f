// What goes wrong on the network ends in an error that says what and where, never in a hang: a node that refuses the
// association, a port nobody listens on, a node that never answers (a bounded wait), a node that answers with an error
// or with more responses than allowed, and requests that cannot be sent at all.
#include <gtest/gtest.h>

#include "tests/dicom/component/DicomNodeFixture.h"
#include "tests/dicom/component/DicomTestImages.h"
#include "tests/support/ErrorOf.h"

namespace {

using namespace dicomtest;

std::string nodeText(const platform::UString& aeTitle, const TestNode& node) {
    return platform::toUtf8(aeTitle) + " at " + platform::toUtf8(node.address) + ":" + std::to_string(node.port);
}

using RefusingNodeTest = DicomNodeTest;

TEST_P(RefusingNodeTest, WrongCalledTitleIsRefused) {
    const std::string message = support::errorOf([&] { find(query(u"PATIENT", kHyphenPatient), u"NOSUCHAE"); });
    const std::string prefix = "The DICOM node " + nodeText(u"NOSUCHAE", node) + " refused the association: ";
    EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
}

TEST_P(RefusingNodeTest, MoreResponsesThanTheLimitIsAnError) {
    auto request = query(u"SERIES", kHyphenPatient, {kSeriesInstanceUid});
    request->SetValue(kStudyInstanceUid, studyUid(1) + u"\\" + studyUid(2), true);  // three series
    request->SetNetworkLimits({30, 2});
    EXPECT_EQ(support::errorOf([&] { find(request); }),
              "The DICOM node " + nodeText(node.aeTitle, node) + " answered the C-FIND with more than 2 responses");
    request->SetNetworkLimits({30, 3});
    EXPECT_EQ(find(request).size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Servers, RefusingNodeTest, testing::Values("KF_TEST_ORTHANC", "KF_TEST_DCMQRSCP"), nodeName);

// The archive refuses a wildcard in a UID key with an error status.
using ErrorAnsweringNodeTest = DicomNodeTest;

TEST_P(ErrorAnsweringNodeTest, NodesErrorStatusIsTheError) {
    auto request = query(u"IMAGE", kHyphenPatient, {kSopInstanceUid});
    request->SetValue(kStudyInstanceUid, u"*", true);
    request->SetValue(kSeriesInstanceUid, u"*", true);
    EXPECT_EQ(support::errorOf([&] { find(request); }),
              "The DICOM node " + nodeText(node.aeTitle, node) +
                  " ended the C-FIND with status 0xC000 (Failed: UnableToProcess)");
}

INSTANTIATE_TEST_SUITE_P(Archive, ErrorAnsweringNodeTest, testing::Values("KF_TEST_ORTHANC"), nodeName);

// Nobody listens on the closed node's port; the silent node takes the connection and never answers, so only the
// time-out ends the wait (2 seconds here).
using UnreachableNodeTest = DicomNodeTest;

TEST_P(UnreachableNodeTest, FindEndsInAnErrorNamingTheNode) {
    auto request = query(u"PATIENT", kHyphenPatient, {kPatientName});
    request->SetNetworkLimits({2, 10});
    const std::string message = support::errorOf([&] { find(request); });
    const std::string prefix = "Cannot open an association with the DICOM node " + nodeText(node.aeTitle, node) + ": ";
    EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
}

TEST_P(UnreachableNodeTest, StoreAndMoveEndInAnErrorToo) {
    auto image = makeImage(4, 4, 1, u"19990101-9999", u"2.25.4711999.1");
    image->SetNetworkLimits({2, 10});
    const std::string prefix = "Cannot open an association with the DICOM node " + nodeText(node.aeTitle, node) + ": ";
    const std::string stored = support::errorOf(
        [&] { image->StoreToServer(kLocalAe, node.aeTitle, node.address, node.port, dicom::tsNodeChoice); });
    EXPECT_EQ(stored.rfind(prefix, 0), 0u) << stored;

    auto request = query(u"STUDY", kHyphenPatient);
    request->SetValue(kStudyInstanceUid, studyUid(1), true);
    request->SetNetworkLimits({2, 10});
    std::string problem;
    const auto receiver = testReceiver(problem);
    const int receiverPort = receiver ? receiver->port : 42999;
    const std::string moved = support::errorOf([&] {
        request->Move(u"KFTEST", receiverPort, kLocalAe, node.aeTitle, node.address, node.port, dicom::tsNodeChoice);
    });
    EXPECT_EQ(moved.rfind(prefix, 0), 0u) << moved;
}

INSTANTIATE_TEST_SUITE_P(Nodes, UnreachableNodeTest, testing::Values("KF_TEST_DICOM_CLOSED", "KF_TEST_DICOM_SILENT"),
                         nodeName);

// Requests that are refused before anything is sent.
TEST(DicomRequest, WithoutAQueryLevelIsRefused) {
    auto request = dicom::CoCDicomDataSet::Create();
    request->SetValue(kPatientId, kHyphenPatient, true);
    EXPECT_EQ(support::errorOf([&] { request->Find(kLocalAe, u"ORTHANC", u"127.0.0.1", 4242); }),
              "The DICOM query's Query/Retrieve Level (0008,0052) is \"\", not PATIENT, STUDY, SERIES or IMAGE");
}

struct BadAddressCase {
    const char16_t* localAe;
    const char16_t* remoteAe;
    const char16_t* address;
    int port;
    const char* message;
};

class DicomBadAddress : public testing::TestWithParam<BadAddressCase> {};

TEST_P(DicomBadAddress, IsRefusedWithItsReason) {
    const BadAddressCase& c = GetParam();
    auto request = dicom::CoCDicomDataSet::Create();
    request->SetValue(0x00080052, u"PATIENT", true);
    EXPECT_EQ(support::errorOf([&] { request->Find(c.localAe, c.remoteAe, c.address, c.port); }), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, DicomBadAddress,
    testing::Values(BadAddressCase{u"", u"ORTHANC", u"127.0.0.1", 4242,
                                   "The local AE title \"\" is not an AE title (1 to 16 characters)"},
                    BadAddressCase{
                        u"KFTESTSCU", u"AN_AE_TITLE_TOO_LONG", u"127.0.0.1", 4242,
                        "The node's AE title \"AN_AE_TITLE_TOO_LONG\" is not an AE title (1 to 16 characters)"},
                    BadAddressCase{u"KFTESTSCU", u"ORTHANC", u"", 4242, "The DICOM node ORTHANC has no address"},
                    BadAddressCase{u"KFTESTSCU", u"ORTHANC", u"127.0.0.1", 0,
                                   "The port 0 of the DICOM node ORTHANC at 127.0.0.1:0 is not a TCP port"},
                    BadAddressCase{u"KFTESTSCU", u"ORTHANC", u"127.0.0.1", 70000,
                                   "The port 70000 of the DICOM node ORTHANC at 127.0.0.1:70000 is not a TCP port"},
                    BadAddressCase{u"KFTESTSCU", u"ÖRTHANC", u"127.0.0.1", 4242,
                                   "The node's AE title holds characters outside ASCII"}));

}  // namespace
