// Windows bitmap files (".bmp"): the picture file format the system itself has.
#pragma once

#include <string>

#include "platform/ui/Graphics.h"

namespace ui {

// A bitmap file of `picture` with 24 bits per pixel (the alpha is left out) or 32 (blue, green, red and the
// picture's alpha byte), rows bottom-up as the format has them.
std::string encodeBitmapFile(const Bitmap& picture, int bitsPerPixel);

// The picture of a bitmap file of 24 or 32 bits per pixel, uncompressed, rows bottom-up or top-down. Pixels of a
// 24-bit file are opaque; a 32-bit file keeps its fourth byte as alpha. Anything else: platform::Error.
Bitmap decodeBitmapFile(const std::string& bytes);

}  // namespace ui
