// The temporary picture files of a data set's frames, in the user's temporary folder: the SOP Instance UID, ".",
// the frame number and ".bmp" (a 24-bit bitmap file) or ".b32" (a 32-bit one). Records share them by their names,
// also between runs.
#pragma once

#include <optional>

#include "dicom/ComMvDicom_TLB.h"
#include "platform/ui/Graphics.h"

namespace dicom {

class MvImageData;

enum class PictureDepth { Bits24, Bits32 };

// Number of Frames (0028,0008); 1 when it is missing or not a number.
int frameCountOf(const IDicomDataSet& dataSet);

platform::UString temporaryPictureName(const IDicomDataSet& dataSet, int frame, PictureDepth depth);

// Writes the frame's temporary picture in `depth`, replacing both of the frame's pictures, while the progress
// window says so; names it in `owner`'s TempBitmapFilename when there is an owner. A failure leaves the picture
// unwritten and is not reported: the picture is only a cache.
void saveTemporaryPicture(const ui::Bitmap& picture, const IDicomDataSet& dataSet, int frame, PictureDepth depth,
                          MvImageData* owner);

// The frame's cached picture: the one of `preferred` depth, else the other; none when neither is there and
// readable.
std::optional<ui::Bitmap> loadTemporaryPicture(const IDicomDataSet& dataSet, int frame, PictureDepth preferred);

}  // namespace dicom
