// Thumbnails in a tab's scroll box: placed in rows that break before the box's edge, made for the active tab's
// images newest first, and freed again with their records; and the images for thumbnails with their messages.
#include <gtest/gtest.h>

#include "dicom/DicomDirHandler.h"
#include "dicom/DicomImageData.h"
#include "dicom/DicomTags.h"
#include "dicom/ImageManager.h"
#include "dicom/ThumbnailDicom.h"
#include "platform/Error.h"
#include "platform/memory/MemoryPlatform.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollBox.h"

namespace dicom::testing {
namespace {

using platform::UString;

// A source whose images the test gives; it keeps a weak reference to every data set it hands out.
class ListedSource : public DicomDirHandler {
public:
    // GetImages logs each request as patient, type and count joined by "|" before it may throw, so
    // a failing fetch still appears in asked. Otherwise it makes one data set per entry in dates,
    // in list order. Each gets the date as StudyDate and "1.2." plus the date as SOP instance UID,
    // so a caller that sorts newest first receives unsorted input.
    ImageList GetImages(ImageFetchThread*, const UString& patientId, const UString& ImageType, bool,
                        int ImageCount) override {
        asked.push_back(patientId + u"|" + ImageType + u"|" + platform::intToText(ImageCount));
        if (failure) throw platform::Error(failure);
        ImageList images;
        for (const UString& date : dates) {
            auto data = CoCDicomDataSet::Create();
            data->SetValue(tags::StudyDate, date, true);
            data->SetValue(tags::SopInstanceUid, u"1.2." + date, true);
            // Only a weak reference is kept, so a test can check through expired() that freeing
            // the records also freed every data set.
            handedOut.push_back(data);
            images.push_back(std::make_unique<DicomImageData>(this, data));
        }
        return images;
    }
    std::vector<UString> dates;
    std::vector<UString> asked;
    const char16_t* failure = nullptr;
    std::vector<std::weak_ptr<IDicomDataSet>> handedOut;
};

class ThumbnailRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<ListedSource>();
        source = owned.get();
        manager = std::make_unique<TDicomImageManager>(std::move(owned));
        // Each thumbnail gets a 100 by 120 rectangle, and nextLeft and nextTop start at the box's
        // corner. TearDown resets the placement because it outlives each test.
        thumbnailPlacement() = {100, 120, 0, 0};
        // At 305 pixels wide, the box fits two 100-pixel thumbnails with 2-pixel spacing in a row,
        // but not three.
        box.setBounds(0, 0, 305, 400);
    }
    void TearDown() override { thumbnailPlacement() = {}; }

    std::vector<ui::Rect> placed() const {
        std::vector<ui::Rect> bounds;
        for (const ui::Control* child : box.children()) bounds.push_back(child->bounds());
        return bounds;
    }
    std::vector<UString> captionsOf(const ui::ScrollBox& scrollBox) const {
        std::vector<UString> captions;
        for (ui::Control* child : scrollBox.children()) {
            // The reference cast throws std::bad_cast for any child that is not a TThumbDicom, so
            // this helper expects a box holding only thumbnails.
            captions.push_back(dynamic_cast<TThumbDicom&>(*child).CaptionBar().caption());
        }
        return captions;
    }
    const std::vector<ui::RecordedDialog>& dialogs() const { return memory.widgetset.dialogs(); }

    platform::MemoryPlatform memory;
    ListedSource* source = nullptr;
    std::unique_ptr<TDicomImageManager> manager;
    ui::PopupMenu menu{nullptr, u"PopupMenu1"};
    ui::ScrollBox box{nullptr, u"ScrollBox1"};
};

TEST_F(ThumbnailRowsTest, AThumbnailThatWouldEndBeyondTheBoxStartsANewRowAtTheSpacing) {
    for (int i = 0; i < 5; ++i) {
        TThumbDicom& made = manager->CreateDicomThumbNail2(box, nullptr, ui::colors::Gray, &menu);
        EXPECT_EQ(made.parent(), &box);
        EXPECT_TRUE(made.visible());
        EXPECT_EQ(made.popupMenu(), &menu);
        EXPECT_EQ(made.dragMode, DragMode::Automatic);
    }
    // A third one at 204 would end at 304 within the 305 pixels, but not with the spacing after it.
    EXPECT_EQ(placed(),
              (std::vector<ui::Rect>{
                  {0, 0, 100, 120}, {102, 0, 100, 120}, {2, 122, 100, 120}, {104, 122, 100, 120}, {2, 244, 100, 120}}));
    // The fourth thumbnail ends at 204, so a fifth at 206 would end at 306 and opens the third row
    // at 2,244. The next place on that row is then 2 + 100 + 2 = 104.
    EXPECT_EQ(thumbnailPlacement().nextLeft, 104);
    EXPECT_EQ(thumbnailPlacement().nextTop, 244);
}

TEST_F(ThumbnailRowsTest, ClearingFreesTheThumbnailsAndTheirRecordsButKeepsThePlace) {
    source->dates = {u"20240101", u"20230101"};
    // The records come from the source itself, so handedOut holds their data sets. Releasing each
    // one and rewrapping it as MvImageData hands ownership to the thumbnail.
    for (auto& record : source->GetImages(nullptr, u"", u"", false, 0)) {
        manager->CreateDicomThumbNail2(box, std::unique_ptr<MvImageData>(dynamic_cast<MvImageData*>(record.release())),
                                       ui::colors::Yellow, nullptr);
    }
    // The panel is owned by the box but not parented to it. It is a component of the box but not a
    // child, which is why only the two thumbnails are counted.
    ui::Panel other(&box, u"NotAThumbnail");
    ASSERT_EQ(box.children().size(), 2u);
    EXPECT_EQ(dynamic_cast<TThumbDicom&>(*box.children()[0]).color(), ui::colors::Yellow);
    EXPECT_EQ(dynamic_cast<TThumbDicom&>(*box.children()[0]).ImgColor(), ui::colors::Yellow);

    manager->ClearAllThumbnails(box);
    EXPECT_TRUE(box.children().empty());
    // ClearAllThumbnails removes only thumbnail components, and the panel stays owned by the box.
    EXPECT_EQ(box.components(), std::vector<platform::Component*>{&other}) << "only thumbnails go";
    // Every weak reference has expired, so destroying a thumbnail also destroyed its record and
    // that record's data set.
    for (const auto& data : source->handedOut) EXPECT_TRUE(data.expired());
    // The two thumbnails took 0 and 102, so the next place, 102 + 100 + 2 = 204, survives the
    // clear.
    EXPECT_EQ(thumbnailPlacement().nextLeft, 204) << "the place is not reset";
}

TEST_F(ThumbnailRowsTest, TheActiveTabGetsAThumbnailPerImageNewestFirst) {
    ui::PageControl pages(nullptr, u"PageControl1");
    auto& tab = pages.createOwned<ui::TabSheet>(u"");
    tab.setPageControl(&pages);
    // This tab's scroll box is the one UpdateAktivFlik fills; the test reads it back through
    // captionsOf.
    auto& tabBox = tab.createOwned<ui::ScrollBox>(u"");
    tabBox.setParent(&tab);
    tabBox.setWidth(1000);
    ui::Panel updating(nullptr, u"pnlUpdating");
    updating.hide();
    source->dates = {u"20220101", u"20240101", u"20230101"};

    // The tab's tag is set before each update; with 0 the source is never asked.
    tab.tag = 0;
    manager->UpdateAktivFlik(pages, u"19121212-1212", u"Modality - IO", &menu, 3, &updating);
    EXPECT_TRUE(source->asked.empty()) << "a tab without a count has no images to fetch";

    tab.tag = 1;
    // With tag 1 the source is asked once, with the count passed here (3). The source handed out
    // 2022, 2024, 2023, yet the captions come back newest date first.
    manager->UpdateAktivFlik(pages, u"19121212-1212", u"Modality - IO", &menu, 3, &updating);
    EXPECT_EQ(source->asked, std::vector<UString>{u"19121212-1212|Modality - IO|3"});
    EXPECT_EQ(captionsOf(tabBox),
              (std::vector<UString>{u" 20240101 - StudyDate", u" 20230101 - StudyDate", u" 20220101 - StudyDate"}));
    EXPECT_FALSE(updating.visible());
    EXPECT_TRUE(dialogs().empty());

    struct Case {
        std::vector<UString> dates;
        const char16_t* failure;
        const char16_t* message;
    };
    // An empty result gives a fixed message. A thrown error gives a fixed first line, a blank
    // line, then the error's own text.
    const Case cases[] = {
        {{},
         nullptr,
         u"Inga bilder returnerades från de DICOM-servrar intällda att göra MOVE från!\r\rKontrollera att "
         u"DICOM-servrarna är tillgängliga samt att LocalAE är rätt konfigurerat i Systemregistret och på "
         u"DICOM-servrarna."},
        {{u"20240101"}, u"Mappen finns inte", u"Det gick inte att ladda bilderna!\r\rMappen finns inte"},
    };
    for (const Case& c : cases) {
        source->dates = c.dates;
        source->failure = c.failure;
        // A scripted OK answers the one modal message, so UpdateAktivFlik returns without a user.
        memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
        manager->UpdateAktivFlik(pages, u"19121212-1212", u"Modality - IO", &menu, 3, &updating);
        EXPECT_EQ(dialogs().back().text, c.message);
        EXPECT_FALSE(updating.visible());
        // A failed update leaves the three thumbnails from the earlier successful update in the
        // tab box.
        EXPECT_EQ(tabBox.children().size(), 3u);
    }
}

TEST_F(ThumbnailRowsTest, TheImagesForThumbnailsComeNewestFirstOrWithAMessage) {
    source->dates = {u"20220101", u"20240101"};
    // The source gives 2022 then 2024, and the result is reordered so the 2024 record comes first.
    ImageList images = manager->GetDICOMObjectsforThumbnails(nullptr, u"19121212-1212", u"", 2);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(dynamic_cast<DicomImageData&>(*images[0]).GetDcmValue(0x0008, 0x0018), u"1.2.20240101");

    source->dates = {};
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    // An empty result and a thrown error both return an empty list and show one message each, two
    // dialogs in all.
    EXPECT_TRUE(manager->GetDICOMObjectsforThumbnails(nullptr, u"19121212-1212", u"", 2).empty());
    source->failure = u"Servern svarar inte";
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    EXPECT_TRUE(manager->GetDICOMObjectsforThumbnails(nullptr, u"19121212-1212", u"", 2).empty());
    ASSERT_EQ(dialogs().size(), 2u);
    EXPECT_TRUE(dialogs()[0].text.starts_with(u"Inga bilder returnerades"));
    EXPECT_EQ(dialogs()[1].text, u"Det gick inte att ladda bilderna!\r\rServern svarar inte");
}

}  // namespace
}  // namespace dicom::testing
