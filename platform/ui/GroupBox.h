// A group box: a frame with a caption in its top edge that holds related controls.
#pragma once

#include "platform/ui/Control.h"

namespace ui {

class GroupBox : public Control {
public:
    GroupBox(Component* owner, UString name);
    UString className() const override { return u"TGroupBox"; }

    // The height of the caption's line, which the frame's top edge runs through.
    int captionHeight() const;
    // Aligned children keep clear of the frame: two pixels on each side, and the caption's line above.
    Rect clientRect() const override;
};

}  // namespace ui
