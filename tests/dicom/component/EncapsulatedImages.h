// DICOM files whose frames are JPEG 2000 codestreams. The component writes no JPEG 2000 of its own, so the tests
// write these files themselves: the attributes as the component saves them, the pixel data encapsulated.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dicom/ComMvDicom_TLB.h"

namespace dicomtest {

constexpr const char* kJpeg2000LosslessUid = "1.2.840.10008.1.2.4.90";
constexpr const char* kJpeg2000Uid = "1.2.840.10008.1.2.4.91";

// One frame's samples (interleaved, rows from the top) as a lossless JPEG 2000 codestream.
std::string jpeg2000Frame(int columns, int rows, int samples, int precision, const std::vector<std::int32_t>& values);

// Writes `image` as the DICOM file `file` in the transfer syntax `transferSyntaxUid`, its pixel data replaced by
// the encapsulated `fragments` (one per frame, after an empty Basic Offset Table). `image` keeps its attributes
// but its pixel data becomes two bytes.
void writeEncapsulatedFile(dicom::IDicomDataSet& image, const std::vector<std::string>& fragments,
                           const char* transferSyntaxUid, const std::filesystem::path& file);

}  // namespace dicomtest
