// The thumbnail panel: its parts, what it shows for a record and for none, its caption and size hint, the source's
// colour on its caption bar, selecting with and without Ctrl, and the editor the host program may supply.
#include <gtest/gtest.h>

#include "dicom/DicomHandler.h"
#include "dicom/DicomImageData.h"
#include "dicom/DicomTags.h"
#include "dicom/ThumbnailDicom.h"
#include "platform/memory/MemoryPlatform.h"
#include "platform/ui/ScrollBox.h"
#include "toolbox/DisplayHelpers.h"
#include "toolbox/RegistryStore.h"
#include "toolbox/SharedObjects.h"

namespace dicom::testing {
namespace {

using platform::UString;

// recordWith sets each given tag with replace on. It wraps the data set with an optional source
// and file name, and the source defaults to none.
std::unique_ptr<DicomImageData> recordWith(std::initializer_list<std::pair<DicomTag, UString>> values,
                                           ImageHandler* source = nullptr, UString file = {}) {
    auto data = CoCDicomDataSet::Create();
    for (const auto& [tag, value] : values) data->SetValue(tag, value, true);
    return std::make_unique<DicomImageData>(source, data, std::move(file));
}

class ThumbnailTest : public ::testing::Test {
protected:
    // The fixture's vector becomes the shared selection list that thumbnails add to and remove
    // from. TearDown unregisters it so no later test writes into a vector that is gone.
    void SetUp() override { toolbox::setMVSelectedThumbnails(&selection); }
    void TearDown() override { toolbox::setMVSelectedThumbnails(nullptr); }

    TThumbDicom& thumbnail() {
        auto& made = box.createOwned<TThumbDicom>(u"");
        made.setParent(&box);
        // SetImageData(nullptr) puts each new thumbnail into its no-record state: the placeholder
        // picture, its size hint and a blank caption.
        made.SetImageData(nullptr);
        return made;
    }
    // Ctrl is the only modifier set; it decides between replacing the selection and toggling one
    // thumbnail.
    static void click(TThumbDicom& thumbnail, bool ctrl) {
        ui::ShiftState shift;
        shift.ctrl = ctrl;
        // A press on the picture is the thumbnail's own.
        thumbnail.Picture().mouseDown(ui::MouseButton::Left, shift, 5, 5);
    }

    platform::MemoryPlatform memory;
    std::vector<ui::Panel*> selection;
    // Members are destroyed in reverse order, so the box and its thumbnails go first. They leave
    // the selection while the vector and the in-memory platform still exist.
    ui::ScrollBox box{nullptr, u"ScrollBox1"};
};

TEST_F(ThumbnailTest, APanelWithACaptionBarAPictureAndAHiddenInformationLine) {
    TThumbDicom& shown = thumbnail();
    EXPECT_EQ(shown.color(), ui::colors::Gray);
    EXPECT_TRUE(shown.doubleBuffered);
    EXPECT_TRUE(shown.EditorModal);
    EXPECT_EQ(shown.CaptionBar().align(), ui::Align::Top);
    EXPECT_EQ(shown.CaptionBar().height(), 16);
    EXPECT_EQ(shown.CaptionBar().font().name, u"Tahoma");
    EXPECT_EQ(shown.BottomLine().align(), ui::Align::Bottom);
    EXPECT_FALSE(shown.BottomLine().visible());
    EXPECT_EQ(shown.PicturePanel().align(), ui::Align::Client);

    // With a 1-pixel frame, a 120 by 140 panel puts the picture panel at 3,19 with size 114 by
    // 118. The picture, relative to that panel, sits at 4,4 with size 106 by 110.
    shown.setBounds(0, 0, 120, 140);
    // The picture panel keeps 2 pixels free around it below the caption bar, the picture 3 inside that.
    EXPECT_EQ(shown.PicturePanel().bounds(), (ui::Rect{1 + 2, 1 + 16 + 2, 120 - 2 - 4, 140 - 2 - 16 - 4}));
    EXPECT_EQ(shown.Picture().bounds(), (ui::Rect{1 + 3, 1 + 3, 120 - 2 - 4 - 2 - 6, 140 - 2 - 16 - 4 - 2 - 6}));

    // Blank patient info counts as none and keeps the bottom line hidden; any other text shows it.
    shown.SetPatientinfo(u"  ");
    EXPECT_FALSE(shown.BottomLine().visible());
    shown.SetPatientinfo(u"Tolvan Tolvansson");
    EXPECT_TRUE(shown.BottomLine().visible());
    EXPECT_EQ(shown.Patientinfo(), u"Tolvan Tolvansson");
}

TEST_F(ThumbnailTest, WithoutARecordItShowsTheNoPreviewPlaceholderAndItsSize) {
    struct Case {
        char16_t decimal;
        const char16_t* hint;
    };
    // 105 by 92 pixels, 3 bytes each: 0.028980 MB.
    for (const Case c : {Case{u',', u"Bildens storlek: 0,03 MB"}, Case{u'.', u"Bildens storlek: 0.03 MB"}}) {
        // The platform's decimal separator decides how the size hint is written, "0,03" or "0.03".
        memory.systemInfo.decimal = c.decimal;
        TThumbDicom& shown = thumbnail();
        EXPECT_EQ(shown.Picture().picture().width, 105);
        EXPECT_EQ(shown.Picture().picture().height, 92);
        EXPECT_EQ(shown.Picture().picture().at(0, 0), 0xFF000000u) << "black";
        EXPECT_EQ(shown.CaptionBar().caption(), u" ");
        EXPECT_EQ(shown.hint(), c.hint);
        EXPECT_TRUE(shown.showHint);
    }
}

TEST_F(ThumbnailTest, TheCaptionNamesTheFirstDateTheRecordHas) {
    struct Case {
        std::initializer_list<std::pair<DicomTag, UString>> values;
        const char16_t* caption;
    };
    // Dates are tried in the order Acquisition, Content, Series, Study, and the first one present
    // wins, trimmed, so " 20240105 " gives 20240105. The caption is a space, the date, " - " and
    // the tag name. With no date it is a space and the file name.
    const Case cases[] = {
        {{{tags::StudyDate, u"20230301"}, {tags::AcquisitionDate, u" 20240105 "}}, u" 20240105 - AcquisitionDate"},
        {{{tags::StudyDate, u"20230301"}, {tags::ContentDate, u"20240106"}}, u" 20240106 - ContentDate"},
        {{{tags::StudyDate, u"20230301"}, {tags::SeriesDate, u"20240107"}}, u" 20240107 - SeriesDate"},
        {{{tags::StudyDate, u"20230301"}}, u" 20230301 - StudyDate"},
        {{{tags::SopInstanceUid, u"1.2.3"}}, u" C:\\Bilder\\1.dcm"},
    };
    for (const Case& c : cases) {
        // The trace labels any failure with the caption that case expects.
        SCOPED_TRACE(platform::toUtf8(c.caption));
        TThumbDicom& shown = thumbnail();
        shown.SetImageData(recordWith(c.values, nullptr, u"C:\\Bilder\\1.dcm"));
        EXPECT_EQ(shown.CaptionBar().caption(), c.caption);
    }
}

TEST_F(ThumbnailTest, TheCaptionBarTakesTheColourAndNameOfTheRecordsSource) {
    DicomHandler source;
    source.color = ui::colors::Red;
    source.servernamn = u"Röntgen 2";
    TThumbDicom& fromSource = thumbnail();
    // At the check, the caption bar shows the source's colour and the source's name as its hint.
    // The second thumbnail shows that, with no source, the bar ends as BtnShadow even after Lime
    // was set by hand.
    fromSource.SetImageData(recordWith({}, &source));
    fromSource.SetBildEditorCreatorCallback(nullptr);
    EXPECT_EQ(fromSource.CaptionBar().color(), ui::colors::Red);
    // The font colour is whatever MVContrastColor picks for the bar's colour.
    EXPECT_EQ(fromSource.CaptionBar().font().color, toolbox::MVContrastColor(ui::colors::Red));
    EXPECT_EQ(fromSource.CaptionBar().hint(), u"Röntgen 2");
    EXPECT_TRUE(fromSource.CaptionBar().showHint);

    TThumbDicom& fromNowhere = thumbnail();
    fromNowhere.CaptionBar().setColor(ui::colors::Lime);
    fromNowhere.SetBildEditorCreatorCallback(nullptr);
    EXPECT_EQ(fromNowhere.CaptionBar().color(), ui::colors::BtnShadow);
}

TEST_F(ThumbnailTest, AClickSelectsOneAndCtrlClicksAddAndRemoveOnlyThemselves) {
    TThumbDicom& a = thumbnail();
    TThumbDicom& b = thumbnail();
    TThumbDicom& c = thumbnail();

    // A plain click makes this thumbnail the only selected one. Its picture colour becomes Silver,
    // and the picture panel's outer bevel becomes raised.
    click(a, false);
    EXPECT_EQ(selection, std::vector<ui::Panel*>{&a});
    EXPECT_TRUE(a.Selected());
    EXPECT_EQ(a.ImgColor(), ui::colors::Silver);
    EXPECT_EQ(a.PicturePanel().bevelOuter(), ui::Bevel::Raised) << "a picture panel that is not grey stands out";

    // A Ctrl-click adds a thumbnail without touching the ones already selected.
    click(b, true);
    EXPECT_EQ(selection, (std::vector<ui::Panel*>{&a, &b}));
    EXPECT_TRUE(a.Selected());
    EXPECT_TRUE(b.Selected());

    // A Ctrl-click on a selected thumbnail removes only that one. Its picture goes back to Gray
    // and its bevel to none.
    click(a, true);
    EXPECT_EQ(selection, std::vector<ui::Panel*>{&b});
    EXPECT_FALSE(a.Selected());
    EXPECT_EQ(a.ImgColor(), ui::colors::Gray);
    EXPECT_EQ(a.PicturePanel().bevelOuter(), ui::Bevel::None);
    EXPECT_TRUE(b.Selected()) << "the other keeps its state";
    EXPECT_EQ(b.ImgColor(), ui::colors::Silver);

    // A plain click on another thumbnail unselects all the rest and resets their picture colour to
    // Gray.
    click(c, false);
    EXPECT_EQ(selection, std::vector<ui::Panel*>{&c});
    for (TThumbDicom* other : {&a, &b}) {
        EXPECT_FALSE(other->Selected());
        EXPECT_EQ(other->ImgColor(), ui::colors::Gray);
    }
}

TEST_F(ThumbnailTest, ARedPictureAndALimeOrYellowThumbnailKeepTheirColoursThroughSelection) {
    TThumbDicom& red = thumbnail();
    red.SetImgColor(ui::colors::Red);
    TThumbDicom& lime = thumbnail();
    lime.setColor(ui::colors::Lime);
    TThumbDicom& yellow = thumbnail();
    yellow.setColor(ui::colors::Yellow);
    TThumbDicom& blue = thumbnail();
    blue.setColor(ui::colors::Blue);

    // Each round selects and unselects with two Ctrl-clicks, then selects the thumbnail alone,
    // unselecting the previous one. Through all of it, a Red picture colour and a Lime or Yellow
    // panel colour are kept, while Blue ends as Gray.
    for (TThumbDicom* each : {&red, &lime, &yellow, &blue}) {
        click(*each, true);
        click(*each, true);
        click(*each, false);
    }
    click(blue, false);
    EXPECT_EQ(red.ImgColor(), ui::colors::Red);
    EXPECT_EQ(lime.color(), ui::colors::Lime);
    EXPECT_EQ(yellow.color(), ui::colors::Yellow);
    EXPECT_EQ(blue.color(), ui::colors::Gray) << "any other colour turns grey";
}

TEST_F(ThumbnailTest, AThumbnailThatGoesLeavesTheSelection) {
    TThumbDicom& a = thumbnail();
    click(a, false);
    // Destroying the thumbnail removes it from the shared selection, leaving no pointer to a freed
    // panel.
    box.destroyOwned(a);
    EXPECT_TRUE(selection.empty());
}

// An editor that closes with the result the test gives as soon as it shows, and says what it was given.
class ScriptedEditor : public TBildEditorForm {
public:
    // Seen records the image given to SetImage, plus the form's tag and position as they were when
    // it was shown.
    struct Seen {
        MvImageData* image = nullptr;
        long tag = -1;
        ui::Point at;
    };
    ScriptedEditor(ui::ModalResult result, Seen& seen)
        : TBildEditorForm(nullptr, u"BildEditor", u"TBildEditorForm"), seen_(seen) {
        // onShow copies tag and position first, then sets modalResult so that a modal show ends at
        // once with the scripted answer.
        onShow = [this, result](platform::Component&) {
            seen_.tag = tag;
            seen_.at = {left(), top()};
            modalResult = result;
        };
    }
    // These overrides do nothing, so the form can be made; only SetImage records anything.
    bool NavigateToPreviousImage() override { return false; }
    bool NavigateToNextImage() override { return false; }
    void CheckAndUpdateNextPrevPictures() override {}
    bool GetSmooth() override { return false; }
    ui::Point GetPortCenter() override { return {}; }
    long double GetFactor() override { return 1; }
    void CheckAndReposition(ui::Form&) override {}
    void ResetFactor() override {}
    void UpdateBitmapUsers() override {}
    void SetSmooth(bool) override {}
    void SetEffectType(TMVEftType) override {}
    void SetEffextSize(int) override {}
    void SetEffectShape(bool) override {}
    void SetPortCenter(int, int) override {}
    int GetEffextSize() override { return 0; }
    bool GetEffectShape() override { return false; }
    void SetImage(MvImageData* image) override { seen_.image = image; }
    void ShowUrval() override {}

private:
    Seen& seen_;
};

TEST_F(ThumbnailTest, ADoubleClickOpensTheHostsEditorAndItsAnswerDecides) {
    TThumbDicom& notDicom = thumbnail();
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    // Without a record, a double-click opens no editor and shows one message; the scripted OK lets
    // it return.
    notDicom.Picture().dblClick();
    ASSERT_EQ(memory.widgetset.dialogs().size(), 1u);
    EXPECT_EQ(memory.widgetset.dialogs()[0].text, u"Bilden är inte tillgänglig!");

    struct Case {
        ui::ModalResult answer;
        const char16_t* maximized;  // DicomBildEditor\WindowStateMaximized
        bool visibleAfter;
        ui::Color pictureAfter;
        long tag;
        ui::Point at;
    };
    // The in-memory screen is 1920 by 1080; an editor that does not open maximised is placed as an 800 by 600 one
    // would be centred.
    const Case cases[] = {
        {ui::ModalResult::Abort, u"", false, ui::colors::Gray, 666, {0, 0}},
        {ui::ModalResult::Ok, u"-1", true, ui::colors::Silver, 666, {0, 0}},
        {ui::ModalResult::Cancel, u"0", true, ui::colors::Gray, 0, {560, 240}},
    };
    for (const Case& c : cases) {
        // The registry is written only for non-empty text, so the first case writes nothing yet
        // still gets tag 666 at 0,0, like "-1". With "0" the tag is 0 and the form is centred at
        // (1920 - 800) / 2 = 560 and (1080 - 600) / 2 = 240.
        if (*c.maximized) toolbox::MVWriteToRegistry(u"DicomBildEditor", u"WindowStateMaximized", c.maximized);
        TThumbDicom& shown = thumbnail();
        shown.SetImageData(recordWith({{tags::SopInstanceUid, u"1.2.3"}}, nullptr, u"C:\\Bilder\\1.dcm"));
        ScriptedEditor::Seen seen;
        shown.SetBildEditorCreatorCallback([&seen, answer = c.answer]() -> std::unique_ptr<TBildEditorForm> {
            return std::make_unique<ScriptedEditor>(answer, seen);
        });
        shown.Picture().dblClick();
        // The editor is given the thumbnail's own record pointer. Its answer then decides: Abort
        // hides the thumbnail, Ok leaves the picture Silver, and Cancel leaves it Gray.
        EXPECT_EQ(seen.image, shown.ImageData());
        EXPECT_EQ(seen.tag, c.tag);
        EXPECT_EQ(seen.at, c.at);
        EXPECT_EQ(shown.visible(), c.visibleAfter);
        EXPECT_EQ(shown.ImgColor(), c.pictureAfter);
    }
    // The count is still 1, so the three editor cases raised no message.
    EXPECT_EQ(memory.widgetset.dialogs().size(), 1u);
}

}  // namespace
}  // namespace dicom::testing
