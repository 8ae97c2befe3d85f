// Text laid out over a whole picture, as the program's message pictures show it.
#pragma once

#include <vector>

#include "platform/ui/Graphics.h"

namespace ui {

// The lines `text` takes in a box `width` pixels wide: broken at every carriage return or line feed (a carriage
// return followed by a line feed breaks once), and a line wider than the box wrapped at blanks, each word going
// to the next line when it no longer fits. A word wider than the box stands alone on its line. Measured with the
// installed widgetset.
std::vector<UString> wrapText(const Font& font, const UString& text, int width);

// Draws `text` onto `target` word-wrapped to the picture's width, each line centred across it, from the top.
void drawWrappedCentredText(Bitmap& target, const Font& font, const UString& text);

}  // namespace ui
