/*
 * Gives a DICOM record access to its attributes, its icon, its saved file and the cleanup of its
 * temporary pictures. Each attribute method passes a group and element pair to the record's data
 * set after narrowing both to 16 bits. SaveToFile and GenerateIcon both work on that same data
 * set. The destructor calls DeleteTemporaryFiles, so a record's cached frame pictures are removed
 * when the record goes away.
 */
#include "dicom/DicomImageData.h"

#include <cmath>

#include "dicom/DicomDirHandler.h"
#include "dicom/DicomHandler.h"
#include "dicom/DicomTags.h"
#include "dicom/FramePictures.h"
#include "dicom/TemporaryPictures.h"
#include "platform/Platform.h"

namespace dicom {

namespace {

constexpr int kIconWidth = 170;

// Keeps only the low 16 bits: 0x0028 stays 0x0028, while 0x10028 becomes 0x0028.
std::uint16_t group(int id) {
    return static_cast<std::uint16_t>(id);
}

}  // namespace

DicomImageData::DicomImageData(ImageHandler* handler, DicomDataSetPtr dataSet, UString filename)
    : MvImageData(handler), m_dataset(std::move(dataSet)), m_filename(std::move(filename)) {}

DicomImageData::~DicomImageData() {
    DeleteTemporaryFiles();
}

UString DicomImageData::GetLocation() {
    ImageHandler* source = Handler();
    // A record without a source counts as a folder record and reports its file, which is empty
    // when it was never read from one.
    if (source == nullptr || dynamic_cast<DicomDirHandler*>(source) != nullptr) return m_filename;
    // Any handler that is neither a folder nor a server falls through to an empty location.
    if (dynamic_cast<DicomHandler*>(source) != nullptr) return m_dataset->GetValue(tags::SopInstanceUid);
    return UString();
}

UString DicomImageData::GetDcmValue(int groupId, int itemId) {
    return m_dataset->GetElementValue(group(groupId), group(itemId));
}

void DicomImageData::SetDcmValue(int groupId, int itemId, const UString& value, bool overwrite) {
    m_dataset->SetElementValue(group(groupId), group(itemId), value, overwrite);
}

UString DicomImageData::GetDcmName(int groupId, int itemId) {
    return m_dataset->GetElementName(group(groupId), group(itemId));
}

DicomVR DicomImageData::GetVRType(int groupId, int itemId) {
    return m_dataset->GetVR(group(groupId), group(itemId));
}

bool DicomImageData::TagExistsWithValue(int GroupID, int ItemID) {
    return m_dataset->HasElementValue(group(GroupID), group(ItemID));
}

std::vector<std::uint8_t> DicomImageData::GetByteArray(int GroupID, int ItemID) {
    return m_dataset->GetByteArray(group(GroupID), group(ItemID));
}

void DicomImageData::SetAddByteArray(int GroupID, int ItemID, int Count, bool replaceOld,
                                     const std::vector<std::uint8_t>& vVal) {
    // The count is clamped to the range from 0 to the vector's size: Count -5 gives 0 bytes, and
    // Count 100 with 10 bytes gives 10.
    const std::size_t count = std::min(vVal.size(), static_cast<std::size_t>(std::max(Count, 0)));
    m_dataset->SetBytePointer(group(GroupID), group(ItemID), count, replaceOld, vVal.data());
}

void DicomImageData::SetAddBytePointerArray(int GroupID, int ItemID, int Count, bool replaceOld,
                                            const std::uint8_t* vVal) {
    // A negative Count becomes 0. Otherwise the caller must supply at least Count bytes at vVal.
    m_dataset->SetBytePointer(group(GroupID), group(ItemID), static_cast<std::size_t>(std::max(Count, 0)), replaceOld,
                              vVal);
}

std::vector<DicomAttribute> DicomImageData::GetAllAttributes() {
    return m_dataset->GetAllAttributes();
}

void DicomImageData::GenerateIcon() {
    try {
        // The value is trimmed before the comparison, so a padded "RGB " still counts as RGB.
        if (platform::trimmed(m_dataset->GetValue(tags::PhotometricInterpretation)) != u"RGB") return;
        const double columns = m_dataset->GetIntValue(tags::Columns);
        const double rows = m_dataset->GetIntValue(tags::Rows);
        // The height keeps the aspect ratio at 170 pixels wide. With 512 columns and 384 rows, 384
        // / (512 / 170) = 127.5, which rounds to 128.
        const int height = static_cast<int>(std::lround(rows / (columns / kIconWidth)));
        m_dataset->MakeIcon(kIconWidth, height, true);
    } catch (const std::exception&) {
        // An image without an icon is still an image: the thumbnail is made from the picture instead.
    }
}

void DicomImageData::SaveToFile(const UString& filename, TransferSyntax writeXfer) {
    // An icon is generated only when the Icon Image Sequence has no value, so an existing icon is
    // kept.
    if (!m_dataset->HasTagValue(tags::IconImageSequence)) GenerateIcon();
    m_dataset->SaveToFile(filename, writeXfer);
    // Once a temporary bitmap of the picture exists, the pixel data is dropped from memory after
    // the file is written.
    if (!TempBitmapFilename.empty() && platform::fileSystem().fileExists(TempBitmapFilename)) {
        dropPixelData(*m_dataset);
    }
}

void DicomImageData::DeleteTemporaryFiles() noexcept {
    // The destructor calls this, and the method is noexcept, so every exception must be caught
    // here.
    try {
        const int frames = frameCountOf(*m_dataset);
        for (int frame = 0; frame < frames; ++frame) {
            // Each frame can have two cached pictures, a 24-bit one and a 32-bit one, and both are
            // removed.
            for (PictureDepth depth : {PictureDepth::Bits24, PictureDepth::Bits32}) {
                const UString name = temporaryPictureName(*m_dataset, frame, depth);
                platform::FileSystem& files = platform::fileSystem();
                if (files.fileExists(name)) files.deleteFile(name);
            }
        }
    } catch (...) {
        // A record that cannot tidy up after itself leaves a file in the temporary folder; nothing to report.
    }
}

void markFoundOnly(IDicomDataSet& dataSet) {
    // GetIconGraphic compares Found Only Mark with this same value. A marked server record gets
    // its cached or information picture and is never fetched for a thumbnail.
    dataSet.SetValue(tags::FoundOnlyMark, u"Å", true);
}

}  // namespace dicom
