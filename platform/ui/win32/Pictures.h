// The model's small pictures (ui::Bitmap, 0xAARRGGBB) as the system's bitmaps and icons.
#pragma once

#include <windows.h>

#include "platform/ui/Graphics.h"
#include "platform/ui/win32/GdiHandles.h"

namespace ui::win32 {

// Draws `picture` with its top-left corner at (x, y), blending it by its alpha over what is there.
void drawPicture(HDC dc, int x, int y, const Bitmap& picture);

// Draws `picture` scaled into `target`, opaque (its alpha is not looked at), smoothed as the system's halftone
// stretching smooths.
void drawPictureScaled(HDC dc, const RECT& target, const Bitmap& picture);

// Draws one line of `text` with the system font `font` in `color` onto `picture`, top-left corner at `at`; only the
// pixels the text touches change, and they become opaque.
void drawTextOnPicture(Bitmap& picture, HFONT font, Color color, Point at, const platform::UString& text);

// An icon of `picture`: its colours with their alpha, and a mask that leaves the fully transparent pixels out
// for whatever draws icons without alpha. Null for an empty picture or when the system cannot make one.
IconHandle iconFromPicture(const Bitmap& picture);

}  // namespace ui::win32
