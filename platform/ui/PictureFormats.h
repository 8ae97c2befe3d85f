// The picture loader: picture file formats known by their file name extension, each able to read a file's bytes
// into a picture and to write a picture as a file. Bitmap files (".bmp") are always known; other formats are
// registered at start-up by the program (JPEG 2000: platform/imaging/Jpeg2000Pictures.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Graphics.h"

namespace ui {

struct PictureFormat {
    UString extension;    // without the dot, lower case: "bmp"
    UString description;  // as a file dialog names it: "Bitmaps"
    // The file's bytes as a picture; platform::Error when they are not a picture of this format.
    std::function<Bitmap(const std::string& bytes)> decode;
    // The picture as the bytes of a file of this format; platform::Error when it cannot be written.
    std::function<std::string(const Bitmap& picture)> encode;
};

// Adds a format, or replaces the one with the same extension (letter case does not matter).
void registerPictureFormat(PictureFormat format);
// The formats known now, bitmaps first.
std::vector<PictureFormat> pictureFormats();

// Reads the picture file `path` by the format its extension names. A file that cannot be read, an extension no
// format has, or bytes that are not a picture of that format: platform::Error naming the file.
Bitmap loadPicture(const UString& path);
// Reads the picture file `path` whatever its extension: each known format is tried on its bytes. A file that
// cannot be read or that no format reads: platform::Error naming the file.
Bitmap loadPictureOfAnyFormat(const UString& path);
// Writes `picture` as the file `path` in the format its extension names; platform::Error naming the file when the
// format is unknown or the file cannot be written.
void savePicture(const UString& path, const Bitmap& picture);

}  // namespace ui
