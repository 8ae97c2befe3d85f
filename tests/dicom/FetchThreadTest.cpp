// The background fetch: it works on a thread of its own under the subsystem's lock, asks and reports on the
// application's thread, hands its images over newest first, and after "Avbryt" frees everything it fetched and
// shows nothing, also when a server is still sending. Every test ends with the thread joined.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "dicom/DicomDirHandler.h"
#include "dicom/DicomHandler.h"
#include "dicom/DicomImageData.h"
#include "dicom/DicomTags.h"
#include "dicom/GetDICOMObjectsThread.h"
#include "dicom/ImageManager.h"
#include "dicom/ImageMultiHandler.h"
#include "dicom/StatusDicomForm.h"
#include "platform/memory/MemoryPlatform.h"
#include "platform/ui/ScrollBox.h"
#include "tests/dicom/component/TestServers.h"

namespace dicom::testing {
namespace {

using platform::UString;

bool subsystemLockIsFree() {
    // Asked from a thread of its own: the lock is recursive, so the thread that holds it would get it again.
    return std::async(std::launch::async,
                      [] {
                          std::recursive_mutex& lock = imageSubsystemLock();
                          if (!lock.try_lock()) return false;
                          lock.unlock();
                          return true;
                      })
        .get();
}

// A source that says when it is asked and sends its images only when the test lets it, as a server that is still
// sending; it keeps a weak reference to every data set it hands out.
class GatedSource : public DicomDirHandler {
public:
    ImageList GetImages(ImageFetchThread* thread, const UString& patientId, const UString& ImageType, bool,
                        int ImageCount) override {
        askedOn = std::this_thread::get_id();
        lockFreeWhileAsked = subsystemLockIsFree();
        asked = {patientId, ImageType, platform::intToText(ImageCount)};
        if (question) answer = thread->ThreadquBox(question);
        entered.set_value();
        gate.get_future().wait();
        ImageList images;
        for (const char16_t* date : {u"20220101", u"20240101", u"20230101"}) {
            auto data = CoCDicomDataSet::Create();
            data->SetValue(tags::AcquisitionDate, date, true);
            data->SetValue(tags::SopInstanceUid, UString(u"1.2.") + date, true);
            handedOut.push_back(data);
            images.push_back(std::make_unique<DicomImageData>(this, data));
        }
        return images;
    }
    std::thread::id askedOn;
    bool lockFreeWhileAsked = true;
    std::vector<UString> asked;
    const char16_t* question = nullptr;
    bool answer = false;
    std::promise<void> entered;
    std::promise<void> gate;
    std::vector<std::weak_ptr<IDicomDataSet>> handedOut;
};

class FetchThreadTest : public ::testing::Test {
protected:
    void SetUp() override { resetImageSourcesForTests(); }
    void TearDown() override { resetImageSourcesForTests(); }

    GatedSource& useGatedSource() {
        auto owned = std::make_unique<GatedSource>();
        GatedSource& source = *owned;
        SetDicomImageManager(std::make_unique<TDicomImageManager>(std::move(owned)));
        return source;
    }
    const std::vector<ui::RecordedDialog>& dialogs() const { return memory.widgetset.dialogs(); }

    platform::MemoryPlatform memory;
};

std::vector<UString> uidsOf(ImageList& images) {
    std::vector<UString> uids;
    for (auto& image : images) uids.push_back(dynamic_cast<DicomImageData&>(*image).GetDcmValue(0x0008, 0x0018));
    return uids;
}

TEST_F(FetchThreadTest, TheFetchRunsOnItsOwnThreadUnderTheLockAndHandsOverNewestFirst) {
    GatedSource& source = useGatedSource();
    source.gate.set_value();
    std::thread::id terminatedOn;
    {
        TGetDICOMObjectsThread fetch(true);
        fetch.PatientId = u"19121212-1212";
        fetch.ImageType = u"Modality - IO";
        fetch.ImageCount = 3;
        fetch.OnTerminate = [&](TGetDICOMObjectsThread&) { terminatedOn = std::this_thread::get_id(); };
        EXPECT_EQ(fetch.ReturnValue(), 1);
        fetch.Resume();
        fetch.WaitFor();
        EXPECT_TRUE(fetch.Finished());
        EXPECT_EQ(uidsOf(fetch.ResImages()), (std::vector<UString>{u"1.2.20240101", u"1.2.20230101", u"1.2.20220101"}));
    }
    EXPECT_NE(source.askedOn, std::this_thread::get_id());
    EXPECT_FALSE(source.lockFreeWhileAsked) << "the fetch holds the subsystem's lock";
    EXPECT_TRUE(subsystemLockIsFree()) << "and lets it go";
    EXPECT_EQ(source.asked, (std::vector<UString>{u"19121212-1212", u"Modality - IO", u"3"}));
    EXPECT_EQ(terminatedOn, std::this_thread::get_id()) << "OnTerminate runs on the application's thread";
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(FetchThreadTest, AQuestionFromTheThreadIsAskedOnTheApplicationsThread) {
    GatedSource& source = useGatedSource();
    source.question = u"Hämta alla bilder ändå?";
    source.gate.set_value();
    memory.widgetset.answerNextDialog(ui::ModalResult::Yes);
    TGetDICOMObjectsThread fetch(false);
    fetch.WaitFor();
    EXPECT_TRUE(source.answer);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0].text, u"Hämta alla bilder ändå?");
}

TEST_F(FetchThreadTest, AvbrytWhileTheSourceIsStillSendingFreesTheImagesAndShowsNothing) {
    GatedSource& source = useGatedSource();
    ui::ScrollBox box(nullptr, u"ScrollBox1");
    TfrmStatusDICOM status;
    TGetDICOMObjectsThread fetch(true);
    fetch.statusform = &status;
    fetch.scrollbox = &box;
    status.GetDICOMObjectsThread = &fetch;
    fetch.Resume();
    source.entered.get_future().wait();

    status.BitBtn1.click();
    EXPECT_EQ(fetch.ReturnValue(), 0);
    EXPECT_EQ(status.modalResult, ui::ModalResult::Cancel);
    source.gate.set_value();
    fetch.WaitFor();

    EXPECT_TRUE(fetch.ResImages().empty());
    EXPECT_EQ(fetch.scrollbox, nullptr);
    ASSERT_EQ(source.handedOut.size(), 3u);
    for (const auto& data : source.handedOut) EXPECT_TRUE(data.expired()) << "every record was freed";
    EXPECT_TRUE(box.children().empty());
    EXPECT_TRUE(dialogs().empty());
}

// The silent test node accepts the connection and never answers: the fetch is cancelled while it waits, ends with
// the node's time-out, reports it as any failing source, and discards what it has.
TEST_F(FetchThreadTest, AFetchCancelledWhileASilentServerKeepsItWaitingEndsAndIsJoined) {
    std::string problem;
    const auto silent = dicomtest::testNode("KF_TEST_DICOM_SILENT", problem);
    ASSERT_TRUE(problem.empty()) << problem;
    if (!silent) GTEST_SKIP() << "KF_TEST_DICOM_SILENT is not set (tools/dicom/start-test-servers.sh)";
    NetworkLimits limits = CoCDicomDataSet::DefaultNetworkLimits();
    const NetworkLimits before = limits;
    limits.timeoutSeconds = 2;
    CoCDicomDataSet::SetDefaultNetworkLimits(limits);

    auto multi = std::make_unique<ImageMultiHandler>();
    auto server = std::make_unique<DicomHandler>();
    server->AutoConnect = true;
    server->IncludeInMove = true;  // whole images are fetched only from a source that moves them
    server->peer = silent->address;
    server->port = silent->port;
    server->remoteAe = silent->aeTitle;
    server->localAe = dicomtest::kLocalAe;
    multi->Handlers().push_back(std::move(server));
    SetDicomImageManager(std::make_unique<TDicomImageManager>(std::move(multi)));

    TfrmStatusDICOM status;
    TGetDICOMObjectsThread fetch(true);
    fetch.PatientId = dicomtest::kHyphenPatient;
    fetch.ImageCount = 4;  // the server holds some: it is asked for them
    status.GetDICOMObjectsThread = &fetch;
    fetch.statusform = &status;
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);  // the source failure
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);  // no images came back
    fetch.Resume();
    status.BitBtn1.click();
    fetch.WaitFor();
    CoCDicomDataSet::SetDefaultNetworkLimits(before);

    EXPECT_TRUE(fetch.Finished());
    EXPECT_EQ(fetch.ReturnValue(), 0);
    EXPECT_TRUE(fetch.ResImages().empty());
    ASSERT_EQ(dialogs().size(), 2u);
    EXPECT_TRUE(dialogs()[0].text.starts_with(u"Det gick inte att ansluta till DICOM-servern: " + silent->address))
        << platform::toUtf8(dialogs()[0].text);
    EXPECT_TRUE(dialogs()[1].text.starts_with(u"Inga bilder returnerades från de DICOM-servrar"));
    EXPECT_TRUE(subsystemLockIsFree());
}

TEST_F(FetchThreadTest, TheStatusWindowShowsTheFetchAndStepsItsBarUntilClosedByAnAnswer) {
    TfrmStatusDICOM& status = ui::application().createForm<TfrmStatusDICOM>();
    EXPECT_EQ(status.caption(), u"Status");
    EXPECT_EQ(status.clientWidth(), 296);
    EXPECT_EQ(status.clientHeight(), 132);
    EXPECT_EQ(status.left(), (1920 - 296) / 2);
    EXPECT_EQ(status.top(), (1080 - 132) / 2);
    EXPECT_TRUE(status.stayOnTop());
    EXPECT_EQ(status.borderStyle(), ui::BorderStyle::Dialog);
    EXPECT_EQ(status.BitBtn1.caption(), u"Avbryt");
    EXPECT_EQ(status.Panel1.height(), 41);
    EXPECT_EQ(status.Panel1.top(), 132 - 41);
    EXPECT_EQ(status.GroupBox1.caption(), u"Hämtar bilder");
    EXPECT_EQ(status.Label1.caption(), u"Hämtar DICOM-bilder. Detta kan ta flera minuter...");
    EXPECT_EQ(status.modalResult, ui::ModalResult::Yes);

    status.show();
    std::vector<int> positions;
    for (int second = 0; second < 11; ++second) {
        memory.widgetset.advance(1000);
        positions.push_back(status.ProgressBar1.position());
    }
    EXPECT_EQ(positions, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 10}));

    status.close();
    EXPECT_TRUE(status.visible()) << "neither OK nor Cancel: it stays";
    status.modalResult = ui::ModalResult::Ok;
    status.close();
    EXPECT_FALSE(status.visible());
    memory.widgetset.advance(3000);
    EXPECT_EQ(status.ProgressBar1.position(), 10) << "closing stops the bar";
}

}  // namespace
}  // namespace dicom::testing
