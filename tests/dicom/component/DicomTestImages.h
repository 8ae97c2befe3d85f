// Small DICOM images made through the component itself, for the tests of files, icons and transfer syntaxes.
#pragma once

#include <cstdint>
#include <vector>

#include "dicom/ComMvDicom_TLB.h"

namespace dicomtest {

constexpr dicom::DicomTag kPatientId = 0x00100020;
constexpr dicom::DicomTag kPatientName = 0x00100010;
constexpr dicom::DicomTag kStudyDate = 0x00080020;
constexpr dicom::DicomTag kModality = 0x00080060;
constexpr dicom::DicomTag kSopClassUid = 0x00080016;
constexpr dicom::DicomTag kSopInstanceUid = 0x00080018;
constexpr dicom::DicomTag kStudyInstanceUid = 0x0020000D;
constexpr dicom::DicomTag kSeriesInstanceUid = 0x0020000E;
constexpr dicom::DicomTag kQueryLevel = 0x00080052;
constexpr dicom::DicomTag kRows = 0x00280010;
constexpr dicom::DicomTag kColumns = 0x00280011;
constexpr dicom::DicomTag kIconImageSequence = 0x00880200;
constexpr dicom::DicomTag kPixelData = 0x7FE00010;

// A Secondary Capture image of `columns` by `rows` pixels, 8 bits: grey (a gradient) or RGB (samples 3), with the
// given patient and SOP Instance UID.
dicom::DicomDataSetPtr makeImage(int columns, int rows, int samples, const char16_t* patientId,
                                 const char16_t* sopInstanceUid);
// The gradient makeImage writes: pixel (x, y), sample s.
std::vector<std::uint8_t> gradientPixels(int columns, int rows, int samples);

// Makes a grey image one of 12 bits stored in 16 (its pixel data is left as it is).
void setTwelveBitsStored(dicom::IDicomDataSet& image);
// 16-bit samples as pixel data bytes, little endian.
std::vector<std::uint8_t> littleEndian16(const std::vector<std::int32_t>& samples);

}  // namespace dicomtest
