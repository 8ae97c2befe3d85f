// A DICOM server as a source, against the test servers (Orthanc, the clinic's archive, and the stricter dcmqrscp)
// and the test data of tools/dicom/make-test-data.sh: the count by every query level and retrieval kind, the image
// lists with the max-move question and the found-only mark, single fetches, and the failures of a node.
#include <gtest/gtest.h>

#include <filesystem>

#include "dicom/DicomHandler.h"
#include "dicom/DicomImageData.h"
#include "dicom/DicomTags.h"
#include "dicom/ImageMultiHandler.h"
#include "platform/memory/MemoryPlatform.h"
#include "tests/dicom/component/DicomNodeFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace dicom::testing {
namespace {

using dicomtest::kHyphenPatient;
using dicomtest::kPlainPatient;
using platform::UString;

class ServerSourceTest : public dicomtest::DicomNodeTest {
protected:
    // A receiver is required because retrieved images are sent to the local AE title and port.
    // AutoConnect and IncludeInMove are turned on here for every test.
    void SetUp() override {
        DicomNodeTest::SetUp();
        if (IsSkipped()) return;
        std::string problem;
        const auto receiver = dicomtest::testReceiver(problem);
        ASSERT_TRUE(receiver) << "KF_TEST_DICOM_RECEIVER: " << problem;
        server.AutoConnect = true;
        server.IncludeInMove = true;
        server.peer = node.address;
        server.port = node.port;
        server.remoteAe = node.aeTitle;
        server.localAe = receiver->aeTitle;
        server.localport = receiver->port;
        // Retrieved images leave their pictures in the temporary folder.
        memory.fileSystem.temp = platform::fromUtf8(pictures.path().string()) + u"/";
    }
    // Dialogs recorded by the in-memory widgetset, which the tests use to check messages and
    // questions.
    const std::vector<ui::RecordedDialog>& dialogs() const { return memory.widgetset.dialogs(); }

    platform::MemoryPlatform memory;
    support::TemporaryFolder pictures;
    DicomHandler server;
};

TEST_P(ServerSourceTest, CountsThePatientsImagesAtEveryQueryLevelAndRetrievalKind) {
    // Three query levels times two retrieval kinds gives six combinations. Each must give 4 images
    // for the hyphenated patient, 2 for the plain one and 0 for a patient the server lacks, with
    // no dialog.
    for (const int querylevel : {0, 1, 2}) {
        for (const int atOnce : {0, 1}) {
            SCOPED_TRACE("querylevel " + std::to_string(querylevel) + ", getAllObjectsAtOnce " +
                         std::to_string(atOnce));
            server.querylevel = querylevel;
            server.getAllObjectsAtOnce = atOnce;
            EXPECT_EQ(server.GetImageCount(kHyphenPatient), 4);
            EXPECT_EQ(server.GetImageCount(kPlainPatient), 2);
            EXPECT_EQ(server.GetImageCount(u"19991231-9999"), 0);
        }
    }
    EXPECT_TRUE(dialogs().empty());
}

// With getAllObjectsAtOnce 2 the study and series keys are "*"; DICOM allows no wildcard in a UID, and the archive
// says so. The count then fails, which the fan-out reports, instead of counting nothing.
TEST_P(ServerSourceTest, AWildcardUidIsSentAsConfiguredAndARefusalIsAnError) {
    server.getAllObjectsAtOnce = 2;
    // The node titled ORTHANC refuses the wildcard with an error. The other node answers and
    // matches no UID.
    if (node.aeTitle == u"ORTHANC") {
        EXPECT_THROW(server.GetImageCount(kHyphenPatient), platform::Error);
    } else {
        EXPECT_EQ(server.GetImageCount(kHyphenPatient), 0) << "no UID is \"*\"";
    }
}

TEST_P(ServerSourceTest, ABothFormsSourceAddsTheImagesStoredUnderEachForm) {
    ImageMultiHandler multi;
    // The source is given only the server's address and titles. pidBoth makes it count under both
    // the hyphenated and the plain number, and the fan-out adds the results: 4 + 2.
    auto source = std::make_unique<DicomHandler>();
    source->AutoConnect = true;
    source->PatientIdType = pidBoth;
    source->peer = server.peer;
    source->port = server.port;
    source->remoteAe = server.remoteAe;
    source->localAe = server.localAe;
    multi.Handlers().push_back(std::move(source));
    EXPECT_EQ(multi.GetImageCount(kHyphenPatient), 6) << "4 under the hyphenated number, 2 under the plain one";
}

TEST_P(ServerSourceTest, InformationOnlyListsAreMarkedAsFoundNotRetrieved) {
    // ttEndastInfo lists without retrieving. Each record carries "Å" in (2000,0067), points back
    // to this server and has no file name. The "PX" modality filter leaves one image.
    server.ThumbType = ttEndastInfo;
    const ImageList all = server.GetImages(nullptr, kHyphenPatient, u"", false, 4);
    ASSERT_EQ(all.size(), 4u);
    for (const auto& record : all) {
        auto& image = dynamic_cast<DicomImageData&>(*record);
        EXPECT_EQ(image.GetDcmValue(0x2000, 0x0067), u"Å");
        EXPECT_EQ(image.Handler(), &server);
        EXPECT_TRUE(image.Filename().empty());
    }
    EXPECT_EQ(server.GetImages(nullptr, kHyphenPatient, u"PX", false, 4).size(), 1u) << "by modality";
}

TEST_P(ServerSourceTest, WholeImagesAreRetrievedAfterTheMaxMoveQuestion) {
    server.ThumbType = ttHelaBilden;
    // A limit of 2 below the 4 images brings up the question shown below. The Yes answer retrieves
    // all four with their pixel data and without the found-only mark.
    server.maxmoveitems = 2;
    memory.widgetset.answerNextDialog(ui::ModalResult::Yes);
    const ImageList retrieved = server.GetImages(nullptr, kHyphenPatient, u"", false, 4);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0].text,
              u"Det finns totalt 4 bilder att hämta.\rDICOM-servern är dock inställd på att hämta max 2 "
              u"bilder!\r\rHämta alla bilder ändå?");
    ASSERT_EQ(retrieved.size(), 4u);
    for (const auto& record : retrieved) {
        auto& image = dynamic_cast<DicomImageData&>(*record);
        EXPECT_TRUE(image.DataSet()->HasTagValue(0x7FE00010)) << "the pixel data came with the retrieve";
        EXPECT_FALSE(image.DataSet()->HasTag(tags::FoundOnlyMark));
    }

    // With maxmoveitems 0 no question is asked, so the dialog count stays at 1.
    server.maxmoveitems = 0;
    EXPECT_EQ(server.GetImages(nullptr, kHyphenPatient, u"", false, 4).size(), 4u);
    EXPECT_EQ(dialogs().size(), 1u) << "maxmoveitems 0 never asks";
}

TEST_P(ServerSourceTest, OnTheFetchThreadTheQuestionGoesThroughTheThread) {
    // Messages and questions are routed to the thread instead of the widgetset. Every question
    // gets the answer No.
    struct Thread : ImageFetchThread {
        void ThreadiBox(const UString& text) override { reports.push_back(text); }
        void ThreadiuBox(const UString& text) override { reports.push_back(text); }
        bool ThreadquBox(const UString& text) override {
            questions.push_back(text);
            return false;
        }
        std::vector<UString> reports, questions;
    } thread;
    // One allowed retrieval for two images forces the question. Answered No, the images are found
    // only, each carrying "Å".
    server.ThumbType = ttHelaBilden;
    server.maxmoveitems = 1;
    server.getAllObjectsAtOnce = 1;
    const ImageList images = server.GetImages(&thread, kPlainPatient, u"", false, 2);
    EXPECT_FALSE(thread.questions.empty());
    EXPECT_TRUE(dialogs().empty());
    ASSERT_EQ(images.size(), 2u) << "a No answer finds the images instead";
    for (const auto& record : images) EXPECT_EQ(dynamic_cast<DicomImageData&>(*record).GetDcmValue(0x2000, 0x67), u"Å");
}

TEST_P(ServerSourceTest, OneImageIsFoundOrRetrievedByItsUid) {
    const UString uid = dicomtest::imageUid(1, 2, 3);
    // GetImage finds the image by UID under its own patient and returns null when the UID is asked
    // for under another patient.
    std::unique_ptr<BasicImageData> found = server.GetImage(kHyphenPatient, uid, u"", u"");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(dynamic_cast<DicomImageData&>(*found).GetDcmValue(0x0008, 0x0060), u"PX");
    EXPECT_EQ(server.GetImage(kPlainPatient, uid, u"", u""), nullptr) << "another patient's image";

    std::unique_ptr<BasicImageData> moved = server.GetDicomObjectWithMOVE(kHyphenPatient, uid, u"", u"");
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(dynamic_cast<DicomImageData&>(*moved).DataSet()->HasTagValue(0x7FE00010));
    // The 8-bit image was rendered into its temporary picture on arrival and gave up its pixels (one byte, padded).
    EXPECT_TRUE(std::filesystem::exists(pictures.path() / (platform::toUtf8(uid) + ".0.bmp")));
    EXPECT_EQ(dynamic_cast<DicomImageData&>(*moved).DataSet()->GetByteArray(0x7FE0, 0x0010).size(), 2u);
    // With IncludeInMove off the retrieval gives nothing.
    server.IncludeInMove = false;
    EXPECT_EQ(server.GetDicomObjectWithMOVE(kHyphenPatient, uid, u"", u""), nullptr);
}

TEST_P(ServerSourceTest, TypesNameTheModalityTheAttributeAndItsValuePerImage) {
    TextList types = server.GetImageTypes(kHyphenPatient, {u"8¤96¤"}, {});
    // Sorted first because the server's answer order is not fixed. The answer gives one type text
    // per image, four in all.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (TextList{u"IO¤Modality¤IO", u"IO¤Modality¤IO", u"IO¤Modality¤IO", u"PX¤Modality¤PX"}));
    TextList excluded = server.GetImageTypes(kHyphenPatient, {u"8¤96¤¤&PX¤"}, {});
    EXPECT_EQ(excluded.size(), 3u) << "an exclusion list passes over the PX image";
}

TEST_P(ServerSourceTest, TooManyResponsesAreAnErrorNotAWrongCount) {
    server.querylevel = 0;
    NetworkLimits limits = CoCDicomDataSet::DefaultNetworkLimits();
    const NetworkLimits before = limits;
    // Allowing at most two responses is less than the four images. The earlier limits are put back
    // at the end of the test.
    limits.maxResponses = 2;
    CoCDicomDataSet::SetDefaultNetworkLimits(limits);
    // The archive answers the patient query with its count, one response; the stricter server is asked for every
    // image, four of them, which is more than the limit: an error the fan-out reports, never a count of two.
    if (node.aeTitle == u"ORTHANC") {
        EXPECT_EQ(server.GetImageCount(kHyphenPatient), 4);
    } else {
        EXPECT_THROW(server.GetImageCount(kHyphenPatient), platform::Error);
    }
    CoCDicomDataSet::SetDefaultNetworkLimits(before);
}

// Runs every ServerSourceTest against both test servers named by these environment variables.
INSTANTIATE_TEST_SUITE_P(Servers, ServerSourceTest, ::testing::Values("KF_TEST_ORTHANC", "KF_TEST_DCMQRSCP"),
                         dicomtest::nodeName);

// A node that refuses, one that never answers, and a wrong title: each a source failure message, the other
// sources still count.
class FailingServerTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FailingServerTest, TheFailureIsOneMessageAndTheCountOfTheOthersStands) {
    std::string problem;
    // The parameter names the failing node's environment variable. A configuration problem fails
    // the test, while missing servers skip it.
    const auto node = dicomtest::testNode(GetParam(), problem);
    ASSERT_TRUE(problem.empty()) << problem;
    const auto archive = dicomtest::testNode("KF_TEST_ORTHANC", problem);
    if (!node || !archive) GTEST_SKIP() << "no DICOM test servers (tools/dicom/start-test-servers.sh)";
    platform::MemoryPlatform memory;
    NetworkLimits limits = CoCDicomDataSet::DefaultNetworkLimits();
    const NetworkLimits before = limits;
    // A two-second timeout makes the silent node fail quickly instead of hanging the test.
    limits.timeoutSeconds = 2;
    CoCDicomDataSet::SetDefaultNetworkLimits(limits);

    ImageMultiHandler multi;
    const auto add = [&](const dicomtest::TestNode& n, const UString& title) {
        auto source = std::make_unique<DicomHandler>();
        source->AutoConnect = true;
        source->peer = n.address;
        source->port = n.port;
        source->remoteAe = title;
        source->localAe = dicomtest::kLocalAe;
        multi.Handlers().push_back(std::move(source));
    };
    // When the parameter is the archive itself, the failure comes from the wrong AE title
    // NOTORTHANC. The second source is always the archive with its right title, and its 4 images
    // must still be counted.
    const bool wrongTitle = std::string(GetParam()) == "KF_TEST_ORTHANC";
    add(*node, wrongTitle ? UString(u"NOTORTHANC") : node->aeTitle);
    add(*archive, archive->aeTitle);
    // The Ok answer closes the single failure message, which must name the failing node's address.
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    EXPECT_EQ(multi.GetImageCount(kHyphenPatient), 4);
    ASSERT_EQ(memory.widgetset.dialogs().size(), 1u);
    const UString& text = memory.widgetset.dialogs()[0].text;
    EXPECT_TRUE(text.starts_with(u"Det gick inte att ansluta till DICOM-servern: " + node->address + u" - "))
        << platform::toUtf8(text);
    EXPECT_TRUE(text.ends_with(u"\r\rDetta innebär att patienten kan ha fler bilder som inte syns just nu"));
    CoCDicomDataSet::SetDefaultNetworkLimits(before);
}

INSTANTIATE_TEST_SUITE_P(Nodes, FailingServerTest,
                         ::testing::Values("KF_TEST_DICOM_CLOSED", "KF_TEST_DICOM_SILENT", "KF_TEST_ORTHANC"),
                         dicomtest::nodeName);

}  // namespace
}  // namespace dicom::testing
