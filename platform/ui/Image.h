// A picture control: shows a picture inside its bounds, as it is, centred, or scaled to fit.
#pragma once

#include "platform/ui/Control.h"

namespace ui {

class Image : public Control {
public:
    Image(Component* owner, UString name);
    UString className() const override { return u"TImage"; }

    const Bitmap& picture() const { return picture_; }
    void setPicture(Bitmap picture);

    // Centred in the control instead of at its top-left corner.
    bool center() const { return center_; }
    // Scaled to fit the control, keeping its proportions (a smaller picture only with `stretch`).
    bool proportional() const { return proportional_; }
    bool stretch() const { return stretch_; }
    void setLayout(bool center, bool proportional, bool stretch);

    // Where the picture is drawn, in the control's own coordinates; empty without a picture.
    Rect pictureRect() const;

private:
    Bitmap picture_;
    bool center_ = false;
    bool proportional_ = false;
    bool stretch_ = false;
};

}  // namespace ui
