#include "platform/ui/Panel.h"

namespace ui {

// The platform's default panel size, so that a panel placed without bounds is not invisible.
Panel::Panel(Component* owner, UString name) : Control(owner, std::move(name)) {
    setBounds(0, 0, 185, 41);
}

void Panel::setBevels(Bevel inner, Bevel outer) {
    if (inner == bevelInner_ && outer == bevelOuter_) return;
    bevelInner_ = inner;
    bevelOuter_ = outer;
    changed(Property::Appearance);
    // The frame takes room from the client area, so the aligned children move.
    realign();
}

// Each bevel draws a frame of one pixel (the platform's default bevel width).
int Panel::bevelWidth() const {
    return (bevelInner_ != Bevel::None ? 1 : 0) + (bevelOuter_ != Bevel::None ? 1 : 0);
}

void Panel::setCaptionAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
    if (horizontal == alignment_ && vertical == verticalAlignment_) return;
    alignment_ = horizontal;
    verticalAlignment_ = vertical;
    changed(Property::Appearance);
}

Rect Panel::clientRect() const {
    const int frame = bevelWidth();
    return {frame, frame, width() - 2 * frame, height() - 2 * frame};
}

}  // namespace ui
