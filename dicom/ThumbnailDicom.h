// The thumbnail panel: one image record shown small in a scroll box, with a caption bar naming the picture, the
// picture, and an optional line of patient information. A click selects it (Ctrl adds or removes it from the
// selection), a double-click opens the host program's image editor.
#pragma once

#include <memory>

#include "dicom/BildEditor.h"
#include "dicom/ImageData.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

namespace dicom {

// How a control may be dragged: only when the program starts it, or by the mouse on its own.
enum class DragMode { Manual, Automatic };

class TThumbDicom : public ui::Panel {
public:
    explicit TThumbDicom(platform::Component* Owner, UString name = {});
    ~TThumbDicom() override;
    UString className() const override { return u"TThumbDicom"; }

    // The record shown; the thumbnail owns it from here on. None shows a record without a picture (the
    // no-preview placeholder).
    MvImageData* ImageData() const { return FImageData.get(); }
    void SetImageData(std::unique_ptr<MvImageData> Value);
    // A second record kept beside the shown one, freed with the thumbnail.
    MvImageData* OrgImageData() const { return FOrgImageData.get(); }
    void SetOrgImageData(std::unique_ptr<MvImageData> Value) { FOrgImageData = std::move(Value); }

    void SetBildEditorCreatorCallback(TCreateBildEditor EditorFunc);

    ui::Color ImgColor() const { return FImagePnr.color(); }
    void SetImgColor(ui::Color Value);
    const UString& Patientinfo() const { return FLabelBottom.caption(); }
    void SetPatientinfo(const UString& Value);

    UString LoadedFilename;
    bool DeleteLoadedFileWhenSaved = false;
    bool EditorModal = true;
    DragMode dragMode = DragMode::Manual;
    int DragCursor = 0;  // the platform's cursor number shown while dragging

    // Selected thumbnails are lowered.
    bool Selected() const { return bevelOuter() == ui::Bevel::Lowered; }
    void Select(bool fromMouse);
    void ShowEditor(bool modal);

    void ThumbNailMouseDown(ui::Control& Sender, ui::MouseButton Button, ui::ShiftState Shift, int X, int Y);
    void ThumbNailMouseMove(ui::Control& Sender, ui::ShiftState Shift, int X, int Y);
    void ThumbNailMouseUp(ui::Control& Sender, ui::MouseButton Button, ui::ShiftState Shift, int X, int Y);
    void ThumbNailDblClick(platform::Component& Sender);

    // The parts, for whoever lays thumbnails out or looks at them.
    ui::Panel& CaptionBar() { return FLabel; }
    ui::Label& BottomLine() { return FLabelBottom; }
    ui::Panel& PicturePanel() { return FImagePnr; }
    ui::Image& Picture() { return image; }

private:
    // Draws the record's icon into the picture again.
    void drawIcon();
    // Passes the mouse and double-clicks of a part on to the thumbnail.
    void forwardEvents(ui::Control& part);

    ui::Point startDragPos;
    UString FSOPClassUID;
    ImageHandler* FHandler = nullptr;
    // The records go after the parts that show them.
    std::unique_ptr<MvImageData> FImageData;
    std::unique_ptr<MvImageData> FOrgImageData;
    TCreateBildEditor FEditorFunc;
    // Whether Ctrl was held at the last press: a click with it adds to the selection.
    bool ctrlAtPress_ = false;

    ui::Panel FLabel;
    ui::Label FLabelBottom;
    ui::Panel FImagePnr;
    ui::Image image;
};

}  // namespace dicom
