// C-MOVE with the receiver, and C-STORE, on both test servers.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "tests/dicom/component/DicomNodeFixture.h"
#include "tests/dicom/component/DicomTestImages.h"
#include "tests/support/ErrorOf.h"

namespace {

using namespace dicomtest;

// Needs both a test server and the receiver the server sends moved objects to, and skips when
// either variable is unset.
class MoveTest : public DicomNodeTest {
protected:
    void SetUp() override {
        DicomNodeTest::SetUp();
        // GTEST_SKIP in the base SetUp only returns from that function, so this check stops the
        // receiver lookup after a skip.
        if (IsSkipped()) return;
        std::string problem;
        auto found = testReceiver(problem);
        ASSERT_TRUE(problem.empty()) << problem;
        if (!found) GTEST_SKIP() << "KF_TEST_DICOM_RECEIVER is not set: no move destination for the test servers";
        receiver = *found;
    }

    dicom::DicomDataSetList move(const dicom::DicomDataSetPtr& request,
                                 dicom::TransferSyntax syntax = dicom::tsNodeChoice) const {
        // The receiver's AE title and port are the destination of the move; the local AE title is
        // the one the move request is sent under.
        return request->Move(receiver.aeTitle, receiver.port, kLocalAe, node.aeTitle, node.address, node.port, syntax);
    }

    // No return keys are requested. The request names one image down to its SOP Instance UID.
    static dicom::DicomDataSetPtr imageRequest(const char16_t* patientId, int study, int series, int image) {
        auto request = query(u"IMAGE", patientId);
        request->SetValue(kStudyInstanceUid, studyUid(study), true);
        request->SetValue(kSeriesInstanceUid, seriesUid(study, series), true);
        request->SetValue(kSopInstanceUid, imageUid(study, series, image), true);
        return request;
    }

    TestReceiver receiver;
};

TEST_P(MoveTest, OneImageArrivesWholeWithItsIcon) {
    auto moved = move(imageRequest(kPlainPatient, 3, 1, 6));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0]->GetValue(kSopInstanceUid), imageUid(3, 1, 6));
    EXPECT_EQ(moved[0]->GetValue(kPatientId), kPlainPatient);
    // The single image carries 256 pixel bytes, and the multi-frame test below expects three times
    // that.
    EXPECT_EQ(moved[0]->GetByteArray(0x7FE0, 0x0010).size(), 256u);
    EXPECT_TRUE(moved[0]->HasTagValue(kIconImageSequence));
}

TEST_P(MoveTest, MultiFrameImageArrivesWithEveryFrame) {
    // Explicit little endian is asked for, so the frames arrive uncompressed and their byte count
    // can be checked.
    auto moved = move(imageRequest(kHyphenPatient, 2, 1, 4), dicom::tsExplicitLittleEndian);
    ASSERT_EQ(moved.size(), 1u);
    // Number of Frames (0028,0008) must be 3, and the pixel data must hold three frames of 256
    // bytes each.
    EXPECT_EQ(moved[0]->GetIntValue(0x00280008), 3);
    EXPECT_EQ(moved[0]->GetByteArray(0x7FE0, 0x0010).size(), 3u * 256u);
}

TEST_P(MoveTest, StudyBringsAllItsImages) {
    auto request = query(u"STUDY", kHyphenPatient);
    request->SetValue(kStudyInstanceUid, studyUid(1), true);
    auto moved = move(request, dicom::tsImplicitLittleEndian);
    // Study 1 holds three images across its two series, and all three must arrive.
    EXPECT_EQ(valuesOf(moved, kSopInstanceUid), (std::vector{imageUid(1, 1, 1), imageUid(1, 1, 2), imageUid(1, 2, 3)}));
}

TEST_P(MoveTest, MoreObjectsThanTheLimitIsAnError) {
    auto request = query(u"STUDY", kHyphenPatient);
    request->SetValue(kStudyInstanceUid, studyUid(1), true);
    // The second value, 2, caps the objects one move may bring; study 1 has three, so the move
    // fails.
    request->SetNetworkLimits({30, 2});
    EXPECT_EQ(support::errorOf([&] { move(request); }), "The DICOM node " + platform::toUtf8(node.aeTitle) +
                                                            " at 127.0.0.1:" + std::to_string(node.port) +
                                                            " moved more than 2 objects");
}

// The destination AE title is unknown to the node. Only the message prefix is fixed, as the status
// after 0x comes from the server.
TEST_P(MoveTest, DestinationTheNodeDoesNotKnowIsTheNodesError) {
    auto request = imageRequest(kPlainPatient, 3, 1, 5);
    const std::string message = support::errorOf([&] {
        request->Move(u"NOBODY", receiver.port, kLocalAe, node.aeTitle, node.address, node.port, dicom::tsNodeChoice);
    });
    const std::string prefix = "The DICOM node " + platform::toUtf8(node.aeTitle) +
                               " at 127.0.0.1:" + std::to_string(node.port) + " ended the C-MOVE with status 0x";
    EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
}

TEST_P(MoveTest, ReceiverPortInUseIsAnError) {
    // The node's own port is taken, by the node.
    auto request = imageRequest(kPlainPatient, 3, 1, 5);
    const std::string message = support::errorOf([&] {
        // Passing the node's own port as the receiving port makes the local listener fail to bind,
        // as the server already listens there.
        request->Move(receiver.aeTitle, node.port, kLocalAe, node.aeTitle, node.address, node.port,
                      dicom::tsNodeChoice);
    });
    EXPECT_EQ(message.rfind("Cannot receive DICOM objects on port " + std::to_string(node.port) + ": ", 0), 0u)
        << message;
}

INSTANTIATE_TEST_SUITE_P(Servers, MoveTest, testing::Values("KF_TEST_ORTHANC", "KF_TEST_DCMQRSCP"), nodeName);

// dcmqrscp ends a move of nothing with success; the archive calls it a failure (0xC000), which reaches the caller as
// any node's error does.
using EmptyMoveTest = MoveTest;

TEST_P(EmptyMoveTest, NothingMatchingMovesNothing) {
    auto request = query(u"STUDY", kHyphenPatient);
    // Study 99 is not in the test data. Only the server listed below ends such a move with
    // success.
    request->SetValue(kStudyInstanceUid, studyUid(99), true);
    EXPECT_TRUE(move(request).empty());
}

INSTANTIATE_TEST_SUITE_P(Strict, EmptyMoveTest, testing::Values("KF_TEST_DCMQRSCP"), nodeName);

// A UID of its own for every stored test image (2.25 and a random 96-bit number), so that runs never collide.
platform::UString freshUid() {
    // The clock is mixed into the seed, so a repeated random_device value still gives a different
    // sequence.
    std::mt19937_64 random(std::random_device{}() ^
                           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // The shifts keep each draw within long long before the two decimal numbers are joined after
    // 2.25.
    return u"2.25." + platform::intToText(static_cast<long long>(random() >> 2)) +
           platform::intToText(static_cast<long long>(random() >> 34));
}

using StoreTest = DicomNodeTest;

// The study and series UIDs are derived from the fresh UID, so the final find can only match the
// image this run stored.
TEST_P(StoreTest, StoredImageIsFoundAfterwards) {
    const platform::UString uid = freshUid();
    auto image = makeImage(16, 16, 1, u"19990101-9999", uid.c_str());
    image->SetValue(kStudyInstanceUid, uid + u".1", true);
    image->SetValue(kSeriesInstanceUid, uid + u".1.1", true);
    image->StoreToServer(kLocalAe, node.aeTitle, node.address, node.port, dicom::tsNodeChoice);

    auto request = query(u"IMAGE", u"19990101-9999", {kSopInstanceUid});
    request->SetValue(kStudyInstanceUid, uid + u".1", true);
    request->SetValue(kSeriesInstanceUid, uid + u".1.1", true);
    // The image-level find must return exactly the stored UID and nothing else.
    EXPECT_EQ(valuesOf(find(request), kSopInstanceUid), (std::vector{uid}));
}

// A data set holding only a Patient ID is refused, and the message names the missing SOP Class
// UID.
TEST_P(StoreTest, DataSetWithoutUidsCannotBeStored) {
    auto data = dicom::CoCDicomDataSet::Create();
    data->SetValue(kPatientId, u"19990101-9999", true);
    EXPECT_EQ(support::errorOf(
                  [&] { data->StoreToServer(kLocalAe, node.aeTitle, node.address, node.port, dicom::tsNodeChoice); }),
              "The data set cannot be stored: it has no SOP Class UID (0008,0016)");
}

INSTANTIATE_TEST_SUITE_P(Servers, StoreTest, testing::Values("KF_TEST_ORTHANC", "KF_TEST_DCMQRSCP"), nodeName);

}  // namespace
