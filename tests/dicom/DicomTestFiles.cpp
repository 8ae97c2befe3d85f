/*
 * Builds the files the DICOM tests read: small square images made with the component, plain text
 * files, files cut short, and UIDs numbered within the run. writeTestImage takes its patient,
 * instance UID, modality and date from a TestImage, gives each file fresh study and series UIDs
 * from testUid, and saves it as Explicit VR Little Endian.
 */
#include "tests/dicom/DicomTestFiles.h"

#include <cmath>
#include <fstream>

#include "dicom/ComMvDicom_TLB.h"
#include "dicom/DicomTags.h"
#include "tests/dicom/component/DicomTestImages.h"

namespace dicom::testing {

namespace fs = std::filesystem;

fs::path writeTestImage(const fs::path& path, const TestImage& image) {
    fs::create_directories(path.parent_path());
    // The side is the square root of pixelBytes, rounded down and at least 1: 64 gives 8 by 8, 70
    // gives 8 by 8 as well, and 0 gives 1 by 1.
    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(image.pixelBytes))));
    const platform::UString uid = image.sopInstanceUid.empty() ? testUid() : image.sopInstanceUid;
    const DicomDataSetPtr data = dicomtest::makeImage(side, side, 1, image.patientId.c_str(), uid.c_str());
    data->SetValue(tags::StudyInstanceUid, testUid(), true);
    data->SetValue(tags::SeriesInstanceUid, testUid(), true);
    data->SetValue(tags::StudyDate, image.studyDate, true);
    data->SetValue(tags::Modality, image.modality, true);
    data->SaveToFile(platform::fromUtf8(path.string()), tsExplicitLittleEndian);
    return path;
}

void truncateFile(const fs::path& path, std::size_t bytes) {
    fs::resize_file(path, bytes);
}

void writeTextFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

platform::UString testUid() {
    // One counter for every call in the run, so the first UID ends in 1, the next in 2, and no two
    // calls repeat.
    static int next = 0;
    return u"2.25.1137" + platform::intToText(++next);
}

}  // namespace dicom::testing
