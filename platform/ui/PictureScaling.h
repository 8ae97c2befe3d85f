// Pictures made smaller, as thumbnails are.
#pragma once

#include "platform/ui/Graphics.h"

namespace ui {

// `picture` scaled down proportionally so that its longer side is at most `longestSide` pixels, each new pixel the
// average of the pixels it covers; a picture that fits already comes back unchanged.
Bitmap scaledToFit(const Bitmap& picture, int longestSide);

}  // namespace ui
