/*
 * Decodes one frame of JPEG 2000 encapsulated pixel data outside DCMTK. frameCodestream collects
 * the frame's bytes from the fragments of the pixel sequence, and imaging::decodeJpeg2000 decodes
 * them. decodedJpeg2000Frame then builds a new data set: the source's other attributes are cloned,
 * the image attributes are rewritten from the decoded image, and the pixel data is stored
 * uncompressed. Every failure becomes a platform::Error made by cannotDecode.
 */
#include "dicom/component/DcmtkJpeg2000Frames.h"

#include <vector>

#include "dcmtk/dcmdata/dccodec.h"
#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcpixel.h"
#include "dcmtk/dcmdata/dcpixseq.h"
#include "dcmtk/dcmdata/dcpxitem.h"
#include "platform/Error.h"
#include "platform/imaging/Jpeg2000.h"

namespace dicom::component {

namespace {

platform::Error cannotDecode(const platform::UString& why) {
    return platform::Error(u"Cannot decode the JPEG 2000 frame: " + why);
}

// Appends fragment `index` of the sequence to out. A zero-length fragment adds nothing; a missing
// or unreadable one throws.
void appendFragment(DcmPixelSequence& sequence, unsigned long index, std::vector<Uint8>& out) {
    DcmPixelItem* item = nullptr;
    if (sequence.getItem(item, index).bad() || item == nullptr) throw cannotDecode(u"a fragment is missing");
    Uint8* bytes = nullptr;
    const Uint32 length = item->getLength();
    if (length == 0) return;
    if (item->getUint8Array(bytes).bad() || bytes == nullptr) throw cannotDecode(u"a fragment cannot be read");
    out.insert(out.end(), bytes, bytes + length);
}

// The codestream of one frame: one fragment per frame when the counts agree, every fragment for a single frame,
// else the fragments the Basic Offset Table gives the frame.
std::vector<Uint8> frameCodestream(DcmItem& source, int frame, Sint32 frames) {
    DcmElement* element = nullptr;
    if (source.findAndGetElement(DCM_PixelData, element).bad() || element == nullptr) {
        throw cannotDecode(u"the data set has no pixel data");
    }
    auto* pixelData = dynamic_cast<DcmPixelData*>(element);
    DcmPixelSequence* sequence = nullptr;
    if (pixelData == nullptr) throw cannotDecode(u"the pixel data is not encapsulated");
    E_TransferSyntax original = EXS_Unknown;
    const DcmRepresentationParameter* parameter = nullptr;
    pixelData->getOriginalRepresentationKey(original, parameter);
    if (pixelData->getEncapsulatedRepresentation(original, parameter, sequence).bad() || sequence == nullptr) {
        throw cannotDecode(u"the pixel data is not encapsulated");
    }
    // card counts item 0, the Basic Offset Table, as well. Four items mean three fragments,
    // numbered 1 to 3.
    const unsigned long fragments = sequence->card() > 0 ? sequence->card() - 1 : 0;  // item 0: the offset table
    std::vector<Uint8> out;
    if (fragments == 0) throw cannotDecode(u"the pixel data has no fragments");
    // One fragment per frame: frame f is item f + 1, so frame 2 of 3 is item 3.
    if (fragments == static_cast<unsigned long>(frames)) {
        appendFragment(*sequence, static_cast<unsigned long>(frame) + 1, out);
    } else if (frames == 1) {
        for (unsigned long i = 1; i <= fragments; ++i) appendFragment(*sequence, i, out);
    } else {
        // next defaults to card, so the last frame runs to the final fragment. Otherwise a frame
        // spans from its own start fragment up to the next frame's start fragment. For example, if
        // frame 1 of 2 starts at item 3 of 5, frame 0 is items 1 to 2 and frame 1 is items 3 to 5.
        Uint32 start = 0, next = static_cast<Uint32>(sequence->card());
        if (DcmCodec::determineStartFragment(static_cast<Uint32>(frame), frames, sequence, start).bad()) {
            throw cannotDecode(u"the frame's fragments cannot be found");
        }
        if (frame + 1 < frames &&
            DcmCodec::determineStartFragment(static_cast<Uint32>(frame) + 1, frames, sequence, next).bad()) {
            throw cannotDecode(u"the frame's fragments cannot be found");
        }
        for (Uint32 i = start; i < next; ++i) appendFragment(*sequence, i, out);
    }
    return out;
}

}  // namespace

bool isJpeg2000(E_TransferSyntax xfer) {
    return xfer == EXS_JPEG2000LosslessOnly || xfer == EXS_JPEG2000;
}

std::unique_ptr<DcmDataset> decodedJpeg2000Frame(DcmItem& source, int frame) {
    // Without Number of Frames the data set is treated as one frame.
    Sint32 frames = 1;
    if (source.tagExists(DCM_NumberOfFrames)) source.findAndGetSint32(DCM_NumberOfFrames, frames);
    const std::vector<Uint8> codestream = frameCodestream(source, frame, frames);
    const imaging::Jpeg2000Image image = imaging::decodeJpeg2000(codestream.data(), codestream.size());
    // Only grey (1 component) or colour (3 components) images can be described by the attributes
    // set below.
    if (image.components != 1 && image.components != 3) throw cannotDecode(u"it has neither 1 nor 3 components");

    auto decoded = std::make_unique<DcmDataset>();
    // Every element except the pixel data is cloned with replacement. The putAndInsert calls below
    // then overwrite the cloned image attributes, such as Rows, with values that match the decoded
    // samples.
    for (unsigned long i = 0; i < source.card(); ++i) {
        DcmElement* element = source.getElement(i);
        if (element->getTag() == DCM_PixelData) continue;
        decoded->insert(static_cast<DcmElement*>(element->clone()), OFTrue);
    }
    // Precision above 8 needs 16-bit storage. For 12-bit precision: Bits Allocated 16, Bits Stored
    // 12, High Bit 11.
    const bool wide = image.precision > 8;
    const bool grey = image.components == 1;
    decoded->putAndInsertUint16(DCM_Rows, static_cast<Uint16>(image.height));
    decoded->putAndInsertUint16(DCM_Columns, static_cast<Uint16>(image.width));
    decoded->putAndInsertUint16(DCM_SamplesPerPixel, static_cast<Uint16>(image.components));
    // A grey image keeps MONOCHROME1 when the source declares it, because that reverses how values
    // display; any other source value becomes MONOCHROME2.
    if (grey) {
        OFString photometric;
        source.findAndGetOFString(DCM_PhotometricInterpretation, photometric);
        decoded->putAndInsertString(DCM_PhotometricInterpretation,
                                    photometric == "MONOCHROME1" ? "MONOCHROME1" : "MONOCHROME2");
    } else {
        // The decoder undoes the codestream's colour transform (YBR_RCT, YBR_ICT): its samples are red, green, blue.
        decoded->putAndInsertString(DCM_PhotometricInterpretation, "RGB");
        // Declares the three samples of each pixel as stored together, pixel by pixel.
        decoded->putAndInsertUint16(DCM_PlanarConfiguration, 0);
    }
    decoded->putAndInsertUint16(DCM_BitsAllocated, wide ? 16 : 8);
    decoded->putAndInsertUint16(DCM_BitsStored, static_cast<Uint16>(image.precision));
    decoded->putAndInsertUint16(DCM_HighBit, static_cast<Uint16>(image.precision - 1));
    decoded->putAndInsertUint16(DCM_PixelRepresentation, image.isSigned ? 1 : 0);
    // The new data set holds only this frame, so callers read it as frame 0.
    decoded->putAndInsertString(DCM_NumberOfFrames, "1");
    if (wide) {
        std::vector<Uint16> samples(image.samples.size());
        // Each decoded sample is narrowed to the 16-bit or 8-bit storage chosen from the
        // precision.
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<Uint16>(image.samples[i]);
        decoded->putAndInsertUint16Array(DCM_PixelData, samples.data(), static_cast<unsigned long>(samples.size()));
    } else {
        std::vector<Uint8> samples(image.samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<Uint8>(image.samples[i]);
        decoded->putAndInsertUint8Array(DCM_PixelData, samples.data(), static_cast<unsigned long>(samples.size()));
    }
    return decoded;
}

}  // namespace dicom::component
