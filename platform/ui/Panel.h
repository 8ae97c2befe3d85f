// A panel: a framed area with an optional caption, the container of a form's bars and boxes.
#pragma once

#include "platform/ui/Control.h"

namespace ui {

enum class Bevel { None, Lowered, Raised };
enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Center, Bottom };

class Panel : public Control {
public:
    Panel(Component* owner, UString name);
    UString className() const override { return u"TPanel"; }

    Bevel bevelInner() const { return bevelInner_; }
    Bevel bevelOuter() const { return bevelOuter_; }
    void setBevels(Bevel inner, Bevel outer);
    // Width of the frame the bevels draw, which the client area leaves out.
    int bevelWidth() const;

    HorizontalAlignment alignment() const { return alignment_; }
    VerticalAlignment verticalAlignment() const { return verticalAlignment_; }
    void setCaptionAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);

    Rect clientRect() const override;

private:
    Bevel bevelInner_ = Bevel::None;
    Bevel bevelOuter_ = Bevel::Raised;
    HorizontalAlignment alignment_ = HorizontalAlignment::Center;
    VerticalAlignment verticalAlignment_ = VerticalAlignment::Center;
};

}  // namespace ui
