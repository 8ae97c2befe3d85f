/*
 * A thumbnail panel for one image record: a coloured caption bar on top, an optional patient line
 * at the bottom and the record's icon in a framed inner panel. The thumbnail owns its record and
 * fills the caption and size hint from it. Once the editor callback is set, it colours the caption
 * by the record's source. A left click selects it, either alone or toggled with Ctrl, keeping a
 * shared selection list and the sibling thumbnails' colours and bevels in step. A double click
 * opens the editor on the record, then refreshes, hides or redraws the thumbnail depending on how
 * the editor closed.
 */
#include "dicom/ThumbnailDicom.h"

#include <cmath>
#include <typeinfo>

#include "dicom/DicomImageData.h"
#include "dicom/DicomTags.h"
#include "platform/Platform.h"
#include "platform/SystemInfo.h"
#include "platform/ui/Application.h"
#include "toolbox/DisplayHelpers.h"
#include "toolbox/ErrorText.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/RegistryStore.h"
#include "toolbox/SharedObjects.h"

namespace dicom {

namespace {

// Tahoma 8 point on a screen of 96 dots per inch.
const ui::Font kThumbnailFont{u"Tahoma", 11};
constexpr int kCaptionBarHeight = 16;
constexpr int kBottomLineHeight = 14;
// The editor's tag when it opens maximised, and the size an editor that does not is centred for.
constexpr long kMaximizedEditorTag = 666;
constexpr int kEditorWidth = 800;
constexpr int kEditorHeight = 600;

bool keepsOwnColour(ui::Color color) {
    // Lime and Yellow panel colours are kept through selection changes; other colours are reset to
    // Gray.
    return color == ui::colors::Lime || color == ui::colors::Yellow;
}

// "0.## " with the user's decimal separator: at most two decimals, none that are zero.
UString megabytes(double value) {
    // The value is rounded to hundredths first: 1.5 becomes 150, printed as "1" plus "5" once the
    // trailing zero is dropped, and 0.02898 becomes 3, printed as "0" plus "03".
    const long long hundredths = std::llround(value * 100.0);
    UString text = platform::intToText(static_cast<int>(hundredths / 100));
    const int decimals = static_cast<int>(hundredths % 100);
    if (decimals != 0) {
        UString fraction = platform::intToText(decimals);
        if (decimals < 10) fraction = u"0" + fraction;
        // A nonzero two-digit fraction has at most one trailing zero, so "50" becomes "5" and "10"
        // becomes "1".
        if (fraction.back() == u'0') fraction.pop_back();
        text += platform::systemInfo().decimalSeparator() + fraction;
    }
    return text + u" ";
}

// The caption's text of one attribute: its value, " - " and its dictionary name; empty when it has no value.
UString attributeText(const IDicomDataSet& dataSet, DicomTag tag) {
    const UString value = platform::trimmed(dataSet.GetValue(tag));
    if (value.empty()) return {};
    // The tag is taken apart for the dictionary lookup, with the group in the upper 16 bits and
    // the element in the lower 16.
    const auto group = static_cast<std::uint16_t>(tag >> 16);
    const auto element = static_cast<std::uint16_t>(tag & 0xFFFF);
    return value + u" - " + platform::trimmed(dataSet.GetElementName(group, element));
}

// A base record, which a thumbnail shows when it is given none, is nowhere.
UString locationOf(MvImageData& record) {
    // Compares exact types, so a record of any derived type still gives its location.
    return typeid(record) == typeid(MvImageData) ? UString() : record.GetLocation();
}

UString captionOf(MvImageData& record) {
    auto* image = dynamic_cast<DicomImageData*>(&record);
    if (image == nullptr) return u" " + locationOf(record);
    const IDicomDataSet& dataSet = *image->DataSet();
    const UString& sortName = toolbox::MVThumbnailSortAttribute();
    // The configured sort attribute is tried first, then the dates in the order listed, then the
    // location, each with a leading space.
    if (!sortName.empty()) {
        const UString text = attributeText(dataSet, dataSet.TagOfName(sortName));
        if (!text.empty()) return u" " + text;
    }
    for (const DicomTag tag :
         {tags::AcquisitionDate, tags::ContentDate, tags::SeriesDate, tags::StudyDate, tags::LastMenstrualDate}) {
        const UString text = attributeText(dataSet, tag);
        if (!text.empty()) return u" " + text;
    }
    return u" " + locationOf(record);
}

}  // namespace

TThumbDicom::TThumbDicom(platform::Component* Owner, UString name)
    : ui::Panel(Owner, std::move(name)),
      FLabel(this, u"FLabel"),
      FLabelBottom(this, u"FLabelBottom"),
      FImagePnr(this, u"FImagePnr"),
      image(this, u"image") {
    doubleBuffered = true;
    setColor(ui::colors::Gray);
    onMouseDown = [this](ui::Control& s, ui::MouseButton b, ui::ShiftState sh, int x, int y) {
        ThumbNailMouseDown(s, b, sh, x, y);
    };
    onMouseMove = [this](ui::Control& s, ui::ShiftState sh, int x, int y) { ThumbNailMouseMove(s, sh, x, y); };
    onMouseUp = [this](ui::Control& s, ui::MouseButton b, ui::ShiftState sh, int x, int y) {
        ThumbNailMouseUp(s, b, sh, x, y);
    };
    onDblClick = [this](platform::Component& s) { ThumbNailDblClick(s); };

    FLabel.setParent(this);
    FLabel.setAlign(ui::Align::Top);
    FLabel.setHeight(kCaptionBarHeight);
    FLabel.setBevels(ui::Bevel::None, ui::Bevel::None);
    FLabel.setCaption(u"no image");
    FLabel.setCaptionAlignment(ui::HorizontalAlignment::Left, ui::VerticalAlignment::Center);
    FLabel.setColor(ui::colors::BtnShadow);
    ui::Font captionFont = kThumbnailFont;
    captionFont.color = ui::colors::Window;
    FLabel.setFont(captionFont);
    // forwardEvents copies the handlers as they are at the time of the call, so it must follow
    // their assignment above; the bottom label gets none.
    forwardEvents(FLabel);

    FLabelBottom.setParent(this);
    FLabelBottom.setAlign(ui::Align::Bottom);
    FLabelBottom.setHeight(kBottomLineHeight);
    FLabelBottom.setAlignment(ui::HorizontalAlignment::Center);
    ui::Font bottomFont = kThumbnailFont;
    bottomFont.color = ui::colors::White;
    FLabelBottom.setFont(bottomFont);
    FLabelBottom.hide();

    FImagePnr.setParent(this);
    FImagePnr.setAlign(ui::Align::Client);
    FImagePnr.alignMargins = 2;
    FImagePnr.setColor(ui::colors::Gray);
    forwardEvents(FImagePnr);

    image.setParent(&FImagePnr);
    image.setAlign(ui::Align::Client);
    image.alignMargins = 3;
    image.setLayout(true, true, false);
    forwardEvents(image);
}

TThumbDicom::~TThumbDicom() {
    // Removes the pointer from the shared selection so that the list keeps no destroyed thumbnail.
    if (auto* selection = toolbox::MVSelectedThumbnails()) std::erase(*selection, this);
}

void TThumbDicom::forwardEvents(ui::Control& part) {
    part.onMouseDown = onMouseDown;
    part.onMouseMove = onMouseMove;
    part.onMouseUp = onMouseUp;
    part.onDblClick = onDblClick;
}

void TThumbDicom::SetImageData(std::unique_ptr<MvImageData> Value) {
    // A null record is replaced with a base record, so FImageData is not null after this call;
    // assigning it frees the record shown before.
    if (!Value) Value = std::make_unique<MvImageData>(nullptr);
    // The record shown before goes with its temporary pictures, as any record the thumbnail lets go of.
    FImageData = std::move(Value);
    drawIcon();
    const ui::Bitmap& picture = image.picture();
    // The hint counts three bytes per pixel: a 105 by 92 icon gives 28980 bytes, or 0.02898 MB,
    // shown as "0.03 MB".
    setHint(u"Bildens storlek: " + megabytes(static_cast<double>(picture.width) * picture.height * 3 / 1'000'000.0) +
            u"MB");
    showHint = true;
    FLabel.setCaption(captionOf(*FImageData));
}

void TThumbDicom::drawIcon() {
    ui::Bitmap picture;
    FImageData->GetIconGraphic(picture, 0, true);
    image.setPicture(std::move(picture));
}

void TThumbDicom::SetBildEditorCreatorCallback(TCreateBildEditor EditorFunc) {
    FEditorFunc = std::move(EditorFunc);
    // Without a record, only the callback is stored. Otherwise the caption takes the source's
    // colour, the contrast colour for its text and the source's name as hint.
    if (!FImageData) return;
    const ImageHandler* source = FImageData->Handler();
    if (source == nullptr) {
        // A record that came from no source has no colour to show.
        FLabel.setColor(ui::colors::BtnShadow);
        return;
    }
    FLabel.setColor(source->color);
    FLabel.setFontColor(toolbox::MVContrastColor(source->color));
    FLabel.setHint(source->servernamn);
    FLabel.showHint = true;
}

void TThumbDicom::SetImgColor(ui::Color Value) {
    FImagePnr.setColor(Value);
    // Gray gives a flat image frame and any other colour a raised one; Select applies the same
    // rule.
    FImagePnr.setBevels(ui::Bevel::None, Value == ui::colors::Gray ? ui::Bevel::None : ui::Bevel::Raised);
}

void TThumbDicom::SetPatientinfo(const UString& Value) {
    FLabelBottom.setCaption(Value);
    // A value of only spaces hides the bottom line, just as an empty one does.
    FLabelBottom.setVisible(!platform::trimmed(Value).empty());
}

void TThumbDicom::ThumbNailMouseDown(ui::Control&, ui::MouseButton Button, ui::ShiftState Shift, int X, int Y) {
    if (Button != ui::MouseButton::Left) return;
    startDragPos = {X, Y};
    // Ctrl is read at press time and decides in Select whether the click toggles or selects alone.
    ctrlAtPress_ = Shift.ctrl;
    Select(true);
}

void TThumbDicom::ThumbNailMouseMove(ui::Control&, ui::ShiftState, int, int) {}

void TThumbDicom::ThumbNailMouseUp(ui::Control&, ui::MouseButton, ui::ShiftState, int, int) {}

void TThumbDicom::ThumbNailDblClick(platform::Component&) {
    ShowEditor(EditorModal);
}

void TThumbDicom::Select(bool fromMouse) {
    std::vector<ui::Panel*>* selection = toolbox::MVSelectedThumbnails();
    const bool redPicture = FImagePnr.color() == ui::colors::Red;
    // In toggle mode, a selected thumbnail is raised and removed from the shared list, and an
    // unselected one is lowered and added. A red image frame keeps its colour.
    if (fromMouse && ctrlAtPress_) {
        if (Selected()) {
            setBevels(bevelInner(), ui::Bevel::Raised);
            if (selection) std::erase(*selection, this);
            if (!redPicture) FImagePnr.setColor(ui::colors::Gray);
        } else {
            setBevels(bevelInner(), ui::Bevel::Lowered);
            if (selection) selection->push_back(this);
            if (!redPicture) FImagePnr.setColor(ui::colors::Silver);
        }
        if (!keepsOwnColour(color())) setColor(ui::colors::Gray);
    } else {
        // In exclusive mode, every other thumbnail under the same parent is raised and, unless its
        // frame is red, greyed. The shared list then holds only this one.
        if (parent() != nullptr) {
            for (ui::Control* sibling : parent()->children()) {
                auto* other = dynamic_cast<TThumbDicom*>(sibling);
                if (other == nullptr || other == this) continue;
                if (other->FImagePnr.color() != ui::colors::Red) {
                    other->FImagePnr.setColor(ui::colors::Gray);
                    if (!keepsOwnColour(other->color()) && other->color() != ui::colors::Gray) {
                        other->setColor(ui::colors::Gray);
                    }
                }
                other->setBevels(other->bevelInner(), ui::Bevel::Raised);
                other->FImagePnr.setBevels(ui::Bevel::None, other->FImagePnr.color() == ui::colors::Gray
                                                                ? ui::Bevel::None
                                                                : ui::Bevel::Raised);
            }
        }
        if (selection) {
            selection->clear();
            selection->push_back(this);
        }
        setBevels(bevelInner(), ui::Bevel::Lowered);
        if (!redPicture) {
            FImagePnr.setColor(ui::colors::Silver);
            if (!keepsOwnColour(color())) setColor(ui::colors::Gray);
        }
    }
    // The frame bevel follows the final colour, so a red or silver frame stays raised.
    FImagePnr.setBevels(ui::Bevel::None, FImagePnr.color() == ui::colors::Gray ? ui::Bevel::None : ui::Bevel::Raised);
}

void TThumbDicom::ShowEditor(bool modal) {
    try {
        // Only DICOM records can be edited; for any other record the user gets a notice and
        // nothing opens.
        if (dynamic_cast<DicomImageData*>(FImageData.get()) == nullptr) {
            toolbox::MVShowInfo(u"Bilden är inte tillgänglig!");
            return;
        }
        // Location and source are saved before the editor runs, so the result handling below can
        // tell whether the editor changed them.
        FSOPClassUID = FImageData->GetLocation();
        FHandler = FImageData->Handler();
        if (!FEditorFunc) return;

        std::unique_ptr<TBildEditorForm> editor = FEditorFunc();
        editor->SetImage(FImageData.get());
        const platform::ScreenSize work = platform::systemInfo().primaryScreen();
        // Any stored value other than "0", an empty one included, opens the editor at the screen's
        // corner with the maximised tag. Otherwise it is centred for 800 by 600 and keeps its own
        // size.
        if (toolbox::MVReadFromRegistry(u"DicomBildEditor", u"WindowStateMaximized") != u"0") {
            editor->tag = kMaximizedEditorTag;
            editor->setBounds(0, 0, editor->width(), editor->height());
        } else {
            editor->tag = 0;
            editor->setBounds((work.width - kEditorWidth) / 2, (work.height - kEditorHeight) / 2, editor->width(),
                              editor->height());
        }
        // Pending window messages are handled before the editor is shown.
        ui::application().processMessages();

        ui::ModalResult result = ui::ModalResult::Cancel;
        if (modal) {
            result = editor->showModal();
        } else {
            // A modeless editor stays open after this returns; the application frees it at the end.
            TBildEditorForm& shown = *editor;
            ui::application().adoptForm(std::move(editor));
            shown.show();
        }

        // A modeless editor leaves the result at Cancel, so it falls to the last branch, which
        // only redraws the icon.
        if (result == ui::ModalResult::Ok) {
            platform::FileSystem& files = platform::fileSystem();
            // After Ok, a loaded file marked for deletion is removed together with its ".xnf"
            // companion. "C:\a\b.dcm" also removes "C:\a\b.xnf", while "C:\a.b\c" has no extension
            // and also removes "C:\a.b\c.xnf".
            if (!LoadedFilename.empty() && files.fileExists(LoadedFilename) && DeleteLoadedFileWhenSaved) {
                files.deleteFile(LoadedFilename);
                const std::size_t dot = LoadedFilename.find_last_of(u'.');
                const std::size_t slash = LoadedFilename.find_last_of(u"\\/");
                const bool hasExtension = dot != UString::npos && (slash == UString::npos || dot > slash);
                files.deleteFile((hasExtension ? LoadedFilename.substr(0, dot) : LoadedFilename) + u".xnf");
            }
            // If the record now has a different source, the thumbnail is hidden. Otherwise the
            // frame turns silver and the record is passed back through SetImageData to redraw the
            // icon, hint and caption.
            if (FImageData->Handler() != FHandler) {
                hide();
            } else {
                FImagePnr.setColor(ui::colors::Silver);
                SetImageData(std::move(FImageData));
            }
        } else if (result == ui::ModalResult::Abort) {
            // After Abort, the thumbnail hides only if the record's location is unchanged.
            if (FImageData->GetLocation() == FSOPClassUID) hide();
        } else {
            drawIcon();
        }
    } catch (const std::exception& error) {
        // Any standard exception from showing the editor or handling its result ends in an error
        // box rather than leaving the call.
        toolbox::MVShowError(u"Det gick inte att visa bildredigeringsföndtret!\r\r" + toolbox::errorText(error));
    }
}

}  // namespace dicom
