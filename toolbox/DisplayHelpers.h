// Helpers for what the toolbox's callers draw: a background that stands out from a text colour, and blanks
// that reserve room for a number in a caption.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Graphics.h"

namespace toolbox {

// A background colour that contrasts with the text colour `color` (0x00BBGGRR): silver behind any of the
// sixteen basic colours except silver itself, grey behind silver, white behind everything else.
ui::Color MVContrastColor(ui::Color color);

// Blanks, at least one, at least as wide as `digits` zeros plus `extraPixels` in the control's font: a tab
// caption reserves room with them for the count it shows later.
platform::UString MVBlankPadding(const ui::Control& control, int digits, int extraPixels);

}  // namespace toolbox
