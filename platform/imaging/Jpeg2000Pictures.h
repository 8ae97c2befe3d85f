// JPEG 2000 picture files for the picture loader.
#pragma once

#include <string>

#include "platform/ui/Graphics.h"

namespace imaging {

// Registers "jp2" (a JP2 file), "j2k" and "jpc" (a bare codestream), each described as "JPEG 2000 Image", with
// the picture loader (ui::registerPictureFormat). The program does this once at start-up.
void registerJpeg2000Pictures();

// A JPEG 2000 file's bytes as a picture: grey samples as grey, colour as it is, scaled to 8 bits per channel; a
// fourth component is the alpha.
ui::Bitmap decodeJpeg2000Picture(const std::string& bytes);
// The picture (its red, green and blue; the alpha is left out) as a lossless JPEG 2000 file.
std::string encodeJpeg2000Picture(const ui::Bitmap& picture, bool jp2Container);

}  // namespace imaging
