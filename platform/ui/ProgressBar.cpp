#include "platform/ui/ProgressBar.h"

#include <algorithm>
#include <stdexcept>

namespace ui {

// The platform's default progress bar size.
ProgressBar::ProgressBar(Component* owner, UString name) : Control(owner, std::move(name)) {
    setBounds(0, 0, 150, 17);
}

void ProgressBar::setRange(int min, int max) {
    // A reversed range leaves no valid position; the platform refuses it too.
    if (max < min) throw std::invalid_argument("progress bar range with its maximum below its minimum");
    if (min == min_ && max == max_) return;
    min_ = min;
    max_ = max;
    position_ = std::clamp(position_, min_, max_);
    changed(Property::Appearance);
}

void ProgressBar::setPosition(int position) {
    position = std::clamp(position, min_, max_);
    if (position == position_) return;
    position_ = position;
    changed(Property::Appearance);
}

}  // namespace ui
