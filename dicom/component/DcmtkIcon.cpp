/*
 * Renders a data set's first frame with DCMTK, scales it, and stores the 8-bit result as the
 * single item of the data set's Icon Image Sequence. The requested size and the presence of pixel
 * data are checked before anything is decoded. The display window comes from selectDisplayWindow,
 * shared with the picture code. check turns each failed DCMTK insertion into a platform::Error.
 */
#include "dicom/component/DcmtkIcon.h"

#include <memory>

#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcitem.h"
#include "dcmtk/dcmimage/diregist.h"  // colour images for DicomImage
#include "dcmtk/dcmimgle/dcmimage.h"
#include "dicom/component/DcmtkPictures.h"
#include "dicom/component/DcmtkText.h"
#include "platform/Error.h"

namespace dicom::component {

namespace {

constexpr int kMaxIconSide = 1024;

void check(const OFCondition& condition) {
    if (condition.bad()) throw platform::Error(u"Cannot add the icon: " + conditionText(condition));
}

}  // namespace

void addIconImageSequence(DcmDataset& dataset, int width, int height) {
    if (width < 1 || height < 1 || width > kMaxIconSide || height > kMaxIconSide) {
        throw platform::Error(u"An icon of " + platform::intToText(width) + u" by " + platform::intToText(height) +
                              u" pixels is not possible (1 to 1024 each)");
    }
    if (!dataset.tagExistsWithValue(DCM_PixelData))
        throw platform::Error(u"Cannot add the icon: the data set has no pixel data");
    // Frame 0 only, one frame, with partial access so that DCMTK need not load the other frames.
    DicomImage image(&dataset, dataset.getCurrentXfer(), CIF_UsePartialAccessToPixelData, 0, 1);
    if (image.getStatus() != EIS_Normal) {
        throw platform::Error(u"Cannot add the icon: " + platform::fromUtf8(DicomImage::getString(image.getStatus())));
    }
    selectDisplayWindow(image);
    const bool grey = image.isMonochrome();
    // Rows and Columns below are written from the requested size, so the scaled image is taken to
    // have exactly width by height pixels.
    std::unique_ptr<DicomImage> scaled(
        image.createScaledImage(static_cast<unsigned long>(width), static_cast<unsigned long>(height), 1, 0));
    // 8 bits per sample, frame 0, planar configuration 0, which matches the interleaved RGB
    // declared below.
    const void* pixels = scaled ? scaled->getOutputData(8, 0, 0) : nullptr;
    if (!pixels) throw platform::Error(u"Cannot add the icon: the image could not be scaled");
    // width times height bytes for grey, three times that for colour; for example, 64 by 64 RGB
    // gives 12288 bytes.
    const unsigned long size = scaled->getOutputDataSize(8);

    auto item = std::make_unique<DcmItem>();
    check(item->putAndInsertUint16(DCM_SamplesPerPixel, grey ? 1 : 3));
    check(item->putAndInsertString(DCM_PhotometricInterpretation, grey ? "MONOCHROME2" : "RGB"));
    if (!grey) check(item->putAndInsertUint16(DCM_PlanarConfiguration, 0));
    check(item->putAndInsertUint16(DCM_Rows, static_cast<Uint16>(height)));
    check(item->putAndInsertUint16(DCM_Columns, static_cast<Uint16>(width)));
    check(item->putAndInsertUint16(DCM_BitsAllocated, 8));
    check(item->putAndInsertUint16(DCM_BitsStored, 8));
    check(item->putAndInsertUint16(DCM_HighBit, 7));
    check(item->putAndInsertUint16(DCM_PixelRepresentation, 0));
    check(item->putAndInsertUint8Array(DCM_PixelData, static_cast<const Uint8*>(pixels), size));
    // Replacing any existing sequence with an empty one makes the new item its only item. release
    // hands ownership of the item to the data set.
    check(dataset.insertEmptyElement(DCM_IconImageSequence, OFTrue));
    check(dataset.insertSequenceItem(DCM_IconImageSequence, item.release()));
}

}  // namespace dicom::component
