// DICOM files made for the tests with the component itself: small images with the attributes the sources read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/Text.h"

namespace dicom::testing {

struct TestImage {
    TestImage(platform::UString patientId, platform::UString sopInstanceUid = {}, platform::UString modality = u"IO",
              platform::UString studyDate = u"20240105")
        : patientId(std::move(patientId)),
          sopInstanceUid(std::move(sopInstanceUid)),
          modality(std::move(modality)),
          studyDate(std::move(studyDate)) {}

    platform::UString patientId;
    platform::UString sopInstanceUid;
    platform::UString modality = u"IO";
    platform::UString studyDate = u"20240105";
    std::size_t pixelBytes = 64;  // 8-bit grey pixels of a square picture (rounded down to a square)
};

// Writes the image as a DICOM file (Explicit VR Little Endian) and returns its path.
std::filesystem::path writeTestImage(const std::filesystem::path& path, const TestImage& image);

// Cuts a file to its first `bytes` bytes.
void truncateFile(const std::filesystem::path& path, std::size_t bytes);
void writeTextFile(const std::filesystem::path& path, const std::string& text);

// A UID of the tests' own root, unique within the run.
platform::UString testUid();

}  // namespace dicom::testing
