// A progress bar from `min` to `max`.
#pragma once

#include "platform/ui/Control.h"

namespace ui {

class ProgressBar : public Control {
public:
    ProgressBar(Component* owner, UString name);
    UString className() const override { return u"TProgressBar"; }

    int min() const { return min_; }
    int max() const { return max_; }
    int position() const { return position_; }
    // A range whose maximum is below its minimum throws std::invalid_argument, as the platform refuses it.
    void setRange(int min, int max);
    // Clamped to the range, as the platform does.
    void setPosition(int position);

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

}  // namespace ui
