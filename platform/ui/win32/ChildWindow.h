// The window of a control inside another: a child window of the control's class in its parent's window,
// placed at the control's bounds and stacked among its siblings as the model orders them.
#pragma once

#include "platform/ui/win32/ControlWindow.h"

namespace ui::win32 {

class ChildWindow : public ControlWindow {
public:
    // The parent's peer must exist: its window is where this one goes.
    ChildWindow(Control& control, const PeerContext& context);

protected:
    void applyBounds() override;
    void applyVisible() override;
    void applyZOrder() override;
};

}  // namespace ui::win32
