/*
 * Renders one frame of a data set to 8-bit BGR pixels in a DicomPicture. renderFrame first checks
 * the image attributes and the frame index. It sends JPEG 2000 frames through decodedJpeg2000Frame
 * and renders the decoded one-frame data set recursively. For uncompressed data it checks that the
 * pixel data is long enough, then lets DCMTK's DicomImage decode the frame. toPicture picks the
 * display window and expands DCMTK's 8-bit output to three bytes per pixel.
 */
#include "dicom/component/DcmtkPictures.h"

#include <memory>

#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcpixel.h"
#include "dcmtk/dcmimage/diregist.h"  // colour images for DicomImage
#include "dcmtk/dcmimgle/dcmimage.h"
#include "dicom/component/DcmtkJpeg2000Frames.h"
#include "platform/Error.h"

namespace dicom::component {

namespace {

// Beyond these the attributes are not an image anyone made: refuse them before DCMTK sizes buffers by them.
constexpr long kMaxFrames = 100000;

platform::Error cannotRender(const platform::UString& why) {
    return platform::Error(u"Cannot render the image: " + why);
}

// Reads a 16-bit attribute and throws when it is missing or outside lowest to highest. For
// example, Bits Stored 0 gives "Bits Stored is 0, which is impossible".
long requiredNumber(DcmItem& item, const DcmTagKey& key, const char16_t* name, long lowest, long highest) {
    Uint16 value = 0;
    if (item.findAndGetUint16(key, value).bad()) throw cannotRender(platform::UString(name) + u" is missing");
    if (value < lowest || value > highest) {
        throw cannotRender(platform::UString(name) + u" is " + platform::intToText(value) + u", which is impossible");
    }
    return value;
}

// An absent Number of Frames means one frame; a present one must lie between 1 and kMaxFrames.
long frameCount(DcmItem& item) {
    if (!item.tagExists(DCM_NumberOfFrames)) return 1;
    Sint32 frames = 0;
    if (item.findAndGetSint32(DCM_NumberOfFrames, frames).bad() || frames < 1 || frames > kMaxFrames) {
        throw cannotRender(u"Number of Frames is missing or impossible");
    }
    return frames;
}

// Uncompressed pixel data must hold every frame the attributes declare: DCMTK would show a short one padded.
void checkUncompressedLength(DcmItem& item, long rows, long columns, long frames) {
    Uint16 samples = 1, bitsAllocated = 0;
    item.findAndGetUint16(DCM_SamplesPerPixel, samples);
    item.findAndGetUint16(DCM_BitsAllocated, bitsAllocated);
    if (samples != 1 && samples != 3) throw cannotRender(u"Samples per Pixel is neither 1 nor 3");
    if (bitsAllocated != 1 && bitsAllocated != 8 && bitsAllocated != 16 && bitsAllocated != 32) {
        throw cannotRender(u"Bits Allocated is missing or impossible");
    }
    DcmElement* pixels = nullptr;
    if (item.findAndGetElement(DCM_PixelData, pixels).bad() || pixels == nullptr) {
        throw cannotRender(u"the data set has no pixel data");
    }
    // Example: 512 rows by 512 columns, 1 sample, 2 frames, 16 bits gives 1048576 bytes. The + 7
    // rounds partial bytes up for 1-bit data, so 3 by 3 by 1 bit needs 2 bytes. The largest
    // allowed product, about 4.1e16 bits, fits in unsigned long long.
    const unsigned long long needed =
        (static_cast<unsigned long long>(rows) * columns * samples * frames * bitsAllocated + 7) / 8;
    if (pixels->getLength() < needed) {
        throw cannotRender(u"the pixel data holds " + platform::intToText(static_cast<long long>(pixels->getLength())) +
                           u" bytes, fewer than the " + platform::intToText(static_cast<long long>(needed)) +
                           u" its attributes declare");
    }
}

DicomPicture toPicture(DicomImage& image) {
    if (image.getStatus() != EIS_Normal) {
        throw cannotRender(platform::fromUtf8(DicomImage::getString(image.getStatus())));
    }
    selectDisplayWindow(image);
    const bool grey = image.isMonochrome();
    DicomPicture picture;
    picture.width = static_cast<int>(image.getWidth());
    picture.height = static_cast<int>(image.getHeight());
    // 8 bits per sample, for the only frame this DicomImage holds.
    const auto* rendered = static_cast<const Uint8*>(image.getOutputData(8, 0, 0));
    if (rendered == nullptr) throw cannotRender(u"the frame does not decode");
    const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
    // DCMTK's output must hold one byte per pixel for grey or three for colour; shorter output is
    // refused rather than read past its end.
    if (image.getOutputDataSize(8) < count * (grey ? 1 : 3)) throw cannotRender(u"the frame does not decode");
    picture.bgr.resize(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        Uint8* out = &picture.bgr[i * 3];
        if (grey) {
            // A grey value is copied into blue, green and red alike.
            out[0] = out[1] = out[2] = rendered[i];
        } else {
            // DCMTK gives red, green, blue; the picture stores them in reverse order as blue,
            // green, red.
            out[0] = rendered[i * 3 + 2];
            out[1] = rendered[i * 3 + 1];
            out[2] = rendered[i * 3];
        }
    }
    return picture;
}

}  // namespace

// Colour images keep DCMTK's default rendering. Monochrome ones use their first stored VOI window,
// or, when they have none, the range of their pixel values.
void selectDisplayWindow(DicomImage& image) {
    if (!image.isMonochrome()) return;
    if (image.getWindowCount() > 0) {
        image.setWindow(0);
    } else {
        image.setMinMaxWindow();
    }
}

DicomPicture renderFrame(DcmItem& dataset, E_TransferSyntax xfer, int frame) {
    const long rows = requiredNumber(dataset, DCM_Rows, u"Rows", 1, 65535);
    const long columns = requiredNumber(dataset, DCM_Columns, u"Columns", 1, 65535);
    // Bits Stored is only range-checked here; its value is not used further.
    requiredNumber(dataset, DCM_BitsStored, u"Bits Stored", 1, 16);
    const long frames = frameCount(dataset);
    // The index is checked against the declared frame count before any decoding; a 3-frame image
    // accepts 0 to 2.
    if (frame < 0 || frame >= frames) {
        throw cannotRender(u"frame " + platform::intToText(frame) + u" is not there (" + platform::intToText(frames) +
                           u" frames)");
    }
    if (isJpeg2000(xfer)) {
        std::unique_ptr<DcmDataset> decoded = decodedJpeg2000Frame(dataset, frame);
        // The decoded data set holds one uncompressed frame, so the recursive call repeats the
        // attribute checks on it and renders frame 0 without taking this branch again.
        return renderFrame(*decoded, EXS_LittleEndianExplicit, 0);
    }
    // Encapsulated data is skipped because its compressed length does not follow from the
    // attributes.
    if (!DcmXfer(xfer).isEncapsulated()) checkUncompressedLength(dataset, rows, columns, frames);
    // Decodes only the requested frame, one frame long.
    DicomImage image(&dataset, xfer, CIF_UsePartialAccessToPixelData, static_cast<unsigned long>(frame), 1);
    return toPicture(image);
}

}  // namespace dicom::component
