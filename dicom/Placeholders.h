// The pictures a record draws when it has no picture of its own: black, with a word-wrapped text centred across
// them.
#pragma once

#include "platform/ui/Graphics.h"

namespace dicom {

// 105 by 92 pixels: the size of every placeholder, and of the message picture of a 32-bit picture.
constexpr int kPlaceholderWidth = 105;
constexpr int kPlaceholderHeight = 92;

// "\rNo preview\r\ravailable" in bold 12-point Times New Roman, cyan.
ui::Bitmap noPreviewPicture();
// "\rBilden hämtades inte!\rKontrollera felen\rpå DICOM-servern" in bold 10-point Times New Roman, red.
ui::Bitmap notFetchedPicture();
// `message` in bold 10-point Times New Roman, red, on a picture of `width` by `height` pixels (450 by 400 when
// both are 0).
ui::Bitmap messagePicture(const platform::UString& message, int width = 0, int height = 0);
// The message picture of a 32-bit picture: 105 by 92.
ui::Bitmap messagePicture32(const platform::UString& message);

}  // namespace dicom
