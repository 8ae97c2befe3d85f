// The image editor that a thumbnail opens: a form the host program supplies through a creator. This program has
// no editor of its own; a thumbnail without a creator opens nothing.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Form.h"

namespace dicom {

class MvImageData;

// The effects the editor offers; their kinds are the editor's business.
using TMVEftType = int;

class TBildEditorForm : public ui::Form {
public:
    using ui::Form::Form;

    virtual bool NavigateToPreviousImage() = 0;
    virtual bool NavigateToNextImage() = 0;
    virtual void CheckAndUpdateNextPrevPictures() = 0;
    virtual bool GetSmooth() = 0;
    virtual ui::Point GetPortCenter() = 0;
    virtual long double GetFactor() = 0;
    virtual void CheckAndReposition(ui::Form& frm) = 0;
    virtual void ResetFactor() = 0;
    virtual void UpdateBitmapUsers() = 0;
    virtual void SetSmooth(bool value) = 0;
    virtual void SetEffectType(TMVEftType effecttype) = 0;
    virtual void SetEffextSize(int value) = 0;
    virtual void SetEffectShape(bool value) = 0;
    virtual void SetPortCenter(int x, int y) = 0;
    virtual int GetEffextSize() = 0;
    virtual bool GetEffectShape() = 0;
    // Shows `image`; the record stays the thumbnail's.
    virtual void SetImage(MvImageData* image) = 0;
    virtual void ShowUrval() = 0;
};

// Makes an editor; the caller owns it.
using TCreateBildEditor = std::function<std::unique_ptr<TBildEditorForm>()>;

}  // namespace dicom
