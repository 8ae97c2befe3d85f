/*
 * Turns rendered frames and icons into bitmaps, reads numeric attributes, and drops the pixel data
 * of images with 8 bits stored or fewer.
 */
#include "dicom/FramePictures.h"

#include "dicom/DicomTags.h"

namespace dicom {

namespace {

// Packs each pixel's blue, green and red bytes with opaque alpha: bytes 10, 20, 30 give
// 0xFF1E140A.
ui::Bitmap toBitmap(const DicomPicture& rendered) {
    ui::Bitmap picture(rendered.width, rendered.height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint8_t* bgr = &rendered.bgr[i * 3];
        picture.pixels[i] =
            0xFF000000u | static_cast<std::uint32_t>(bgr[2]) << 16 | static_cast<std::uint32_t>(bgr[1]) << 8 | bgr[0];
    }
    return picture;
}

// Whitespace is trimmed; a missing or unparsable value gives 0.
int numberOf(const IDicomDataSet& dataSet, DicomTag tag) {
    return platform::parseInt(platform::trimmed(dataSet.GetValue(tag))).value_or(0);
}

}  // namespace

ui::Bitmap renderedFrame(const IDicomDataSet& dataSet, int frame) {
    return toBitmap(dataSet.GetRenderedFrame(frame));
}

ui::Bitmap iconPicture(const IDicomDataSet& dataSet) {
    return toBitmap(dataSet.GetIconPicture());
}

int bitsStoredOf(const IDicomDataSet& dataSet) {
    return numberOf(dataSet, tags::BitsStored);
}

bool hasPixelDimensions(const IDicomDataSet& dataSet) {
    return numberOf(dataSet, tags::Columns) > 0 && numberOf(dataSet, tags::Rows) > 0;
}

void dropPixelData(IDicomDataSet& dataSet) {
    // Images with more than 8 bits stored keep their pixels; an unreadable BitsStored counts as 0,
    // so its pixels are dropped.
    if (bitsStoredOf(dataSet) > 8) return;
    try {
        dataSet.SetByteValue(tags::PixelData, 0);
        dataSet.SetTransferSyntax(tsImplicitLittleEndian);
    } catch (const std::exception&) {
        // Keeping the pixels costs memory, nothing else.
    }
}

}  // namespace dicom
