#include "platform/ui/ScrollBox.h"

#include <algorithm>

namespace ui {

// The platform's default scroll box size.
ScrollBox::ScrollBox(Component* owner, UString name) : Control(owner, std::move(name)) {
    setBounds(0, 0, 185, 41);
}

Rect ScrollBox::contentRect() const {
    int right = 0;
    int bottom = 0;
    for (const Control* child : children()) {
        if (!child->visible()) continue;
        right = std::max(right, child->left() + horzPosition_ + child->width());
        bottom = std::max(bottom, child->top() + vertPosition_ + child->height());
    }
    return {0, 0, right, bottom};
}

void ScrollBox::alignChildren() {
    Control::alignChildren();
    changed(Property::Appearance);
}

void ScrollBox::setScrollPositions(int horizontal, int vertical) {
    const Rect content = contentRect();
    horizontal = std::clamp(horizontal, 0, std::max(0, content.width - width()));
    vertical = std::clamp(vertical, 0, std::max(0, content.height - height()));
    const int dx = horzPosition_ - horizontal;
    const int dy = vertPosition_ - vertical;
    horzPosition_ = horizontal;
    vertPosition_ = vertical;
    if (dx == 0 && dy == 0) return;
    for (Control* child : children()) {
        if (child->align() == Align::None)
            child->setBounds(child->left() + dx, child->top() + dy, child->width(), child->height());
    }
    changed(Property::Appearance);
}

}  // namespace ui
