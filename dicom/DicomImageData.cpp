#include "dicom/DicomImageData.h"

#include "dicom/DicomTags.h"
#include "platform/Platform.h"
#include "toolbox/FolderHelpers.h"

namespace dicom {

DicomImageData::DicomImageData(ImageHandler* handler, DicomDataSetPtr dataSet, UString filename)
    : MvImageData(handler), m_dataset(std::move(dataSet)), m_filename(std::move(filename)) {}

DicomImageData::~DicomImageData() {
    DeleteTemporaryFiles();
}

UString DicomImageData::GetDcmValue(int groupId, int itemId) {
    return m_dataset->GetElementValue(static_cast<std::uint16_t>(groupId), static_cast<std::uint16_t>(itemId));
}

void DicomImageData::DeleteTemporaryFiles() noexcept {
    try {
        const int frames = platform::parseInt(m_dataset->GetValue(tags::NumberOfFrames)).value_or(1);
        const UString stem = toolbox::MVGetTempFolder() + m_dataset->GetValue(tags::SopInstanceUid) + u".";
        platform::FileSystem& files = platform::fileSystem();
        for (int frame = 0; frame < frames; ++frame) {
            for (const UString extension : {u".bmp", u".b32"}) {
                const UString name = stem + platform::intToText(frame) + extension;
                if (files.fileExists(name)) files.deleteFile(name);
            }
        }
    } catch (...) {
        // A record that cannot tidy up after itself leaves a file in the temporary folder; nothing to report.
    }
}

void markFoundOnly(IDicomDataSet& dataSet) {
    dataSet.SetValue(tags::FoundOnlyMark, u"Å", true);
}

}  // namespace dicom
