/*
 * Builds small 8-bit test images through the component itself, together with the raw pixel bytes
 * the tests compare against. makeImage fills in the attributes a Secondary Capture image needs and
 * stores gradientPixels as its pixel data. A test can therefore recompute the expected bytes later
 * from the same columns, rows and samples. setTwelveBitsStored and littleEndian16 serve tests that
 * relabel an image as 16-bit and supply its samples afterwards.
 */
#include "tests/dicom/component/DicomTestImages.h"

#include "platform/Text.h"

namespace dicomtest {

// Samples are interleaved per pixel and rows run from the top. For example, pixel (2, 1) sample 1
// is 2*7 + 1*3 + 50 = 67. The & 0xFF wraps larger sums into one byte, so 40 columns give 39*7 =
// 273 → 17 at the end of row 0.
std::vector<std::uint8_t> gradientPixels(int columns, int rows, int samples) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            for (int s = 0; s < samples; ++s)
                pixels.push_back(static_cast<std::uint8_t>((x * 7 + y * 3 + s * 50) & 0xFF));
        }
    }
    return pixels;
}

void setTwelveBitsStored(dicom::IDicomDataSet& image) {
    image.SetValue(0x00280100, u"16", true);  // Bits Allocated
    image.SetValue(0x00280101, u"12", true);  // Bits Stored
    image.SetValue(0x00280102, u"11", true);  // High Bit
}

// The low byte comes first: 0x0ABC gives 0xBC, then 0x0A. Only the lower 16 bits of each sample
// reach the output, and the output is always twice the sample count.
std::vector<std::uint8_t> littleEndian16(const std::vector<std::int32_t>& samples) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    for (std::int32_t sample : samples) {
        bytes.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(sample >> 8 & 0xFF));
    }
    return bytes;
}

dicom::DicomDataSetPtr makeImage(int columns, int rows, int samples, const char16_t* patientId,
                                 const char16_t* sopInstanceUid) {
    auto image = dicom::CoCDicomDataSet::Create();
    image->SetValue(kSopClassUid, u"1.2.840.10008.5.1.4.1.1.7", true);  // Secondary Capture
    image->SetValue(kSopInstanceUid, sopInstanceUid, true);
    image->SetValue(kStudyInstanceUid, u"1.2.826.0.1.3680043.2.1143.1", true);
    image->SetValue(kSeriesInstanceUid, u"1.2.826.0.1.3680043.2.1143.1.1", true);
    image->SetValue(kModality, u"OT", true);
    image->SetValue(kPatientId, patientId, true);
    image->SetValue(kPatientName, u"Test^Patient", true);
    image->SetValue(0x00280002, platform::intToText(samples), true);  // Samples per Pixel
    image->SetValue(0x00280004, samples == 3 ? u"RGB" : u"MONOCHROME2", true);
    // Planar Configuration 0 matches the interleaved order gradientPixels writes. It is set only
    // for the three-sample case, where the attribute applies.
    if (samples == 3) image->SetValue(0x00280006, u"0", true);  // Planar Configuration
    image->SetValue(kRows, platform::intToText(rows), true);
    image->SetValue(kColumns, platform::intToText(columns), true);
    image->SetValue(0x00280100, u"8", true);  // Bits Allocated
    image->SetValue(0x00280101, u"8", true);  // Bits Stored
    image->SetValue(0x00280102, u"7", true);  // High Bit
    image->SetValue(0x00280103, u"0", true);  // Pixel Representation
    // The pixel data length is columns * rows * samples bytes, e.g. 64 * 48 * 1 = 3072, consistent
    // with Bits Allocated 8 above.
    image->SetByteArray(0x7FE0, 0x0010, gradientPixels(columns, rows, samples), true);
    return image;
}

}  // namespace dicomtest
