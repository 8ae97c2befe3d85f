// A line of text. The parent's colour shows through it.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Panel.h"

namespace ui {

class Label : public Control {
public:
    Label(Component* owner, UString name);
    UString className() const override { return u"TLabel"; }

    HorizontalAlignment alignment() const { return alignment_; }
    void setAlignment(HorizontalAlignment alignment);

private:
    HorizontalAlignment alignment_ = HorizontalAlignment::Left;
};

}  // namespace ui
