#include "platform/ui/GroupBox.h"

namespace ui {

namespace {
// The frame: one pixel of edge and one of margin inside it, as the platform's group box leaves.
constexpr int kFrame = 2;
// The caption's line is the font's height and a little leading.
constexpr int kLeading = 2;
}  // namespace

// The platform's default group box size.
GroupBox::GroupBox(Component* owner, UString name) : Control(owner, std::move(name)) {
    setBounds(0, 0, 185, 105);
}

int GroupBox::captionHeight() const {
    return font().height + kLeading;
}

Rect GroupBox::clientRect() const {
    const int top = captionHeight() + kFrame;
    return {kFrame, top, width() - 2 * kFrame, height() - top - kFrame};
}

}  // namespace ui
