// How each kind of control looks, drawn from its model: panels with their bevels and caption, labels over
// their parent's colour, push buttons (with a glyph for BitBtn), progress bars, owner-drawn list boxes, date
// pickers, group boxes and the bare surface of a form.
#pragma once

#include <windows.h>

#include "platform/ui/Control.h"
#include "platform/ui/win32/FontCache.h"

namespace ui::win32 {

// What only the window knows: whether a button is held down under the mouse, and a list's first shown row.
struct PaintState {
    bool pressed = false;
    int firstVisibleItem = 0;
};

// Paints all of `control`'s client area, `area` (origin 0, 0), into `dc`.
void paintControl(Control& control, HDC dc, const RECT& area, const PaintState& state, FontCache& fonts);

// The height of a list box's rows in `font`: the font's line height, as the platform's list control has it.
int listItemHeight(FontCache& fonts, const Font& font);

}  // namespace ui::win32
