/*
 * Finds a patient's DICOM files in the folder tree under dicomdirkatalog and turns them into image
 * objects. PatientFolder maps a patient number to a subfolder. GetImageCount, forEachPatientFile
 * and findImage list that subfolder through FFileList, skip picture files by extension and keep
 * files whose Patient ID matches the patient. findImage first tries a file named after the SOP
 * Instance UID and otherwise scans the folder. GetImage and the GetDicom* entry points wrap what
 * findImage returns. FFileList is member state that is filled and cleared within a single call.
 */
#include "dicom/DicomDirHandler.h"

#include <algorithm>
#include <array>

#include "dicom/DicomImageData.h"
#include "dicom/DicomTags.h"
#include "dicom/PatientNameLookup.h"
#include "dicom/ProgressScope.h"
#include "platform/Platform.h"
#include "toolbox/ErrorText.h"
#include "toolbox/FileListing.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/TextHelpers.h"

namespace dicom {

namespace {

// Each part of a style-2 folder name is cut to this many characters; a 12-character last name
// keeps its first 8, and a shorter one is kept whole.
constexpr std::size_t kFolderPartLength = 8;

// Gives the upper-cased extension with its dot, or empty when the last dot lies in a folder name:
// "img.jpg" gives ".JPG", "a.tar.gz" gives ".GZ", and "C:\x.y\file" gives empty.
UString extensionOf(const UString& path) {
    const std::size_t dot = path.find_last_of(u'.');
    const std::size_t separator = path.find_last_of(u"/\\");
    if (dot == UString::npos || (separator != UString::npos && dot < separator)) return UString();
    return platform::upperCase(platform::UStringView(path).substr(dot));
}

// Gives the platform's path separator as a one-character string, for joining folder parts.
UString separator() {
    return UString(1, platform::fileSystem().pathSeparator());
}

}  // namespace

bool isPictureFile(const UString& path, bool alsoGif) {
    static constexpr std::array<platform::UStringView, 7> kPictures = {u".BMP", u".TIF",  u".TGA", u".PNG",
                                                                       u".JPG", u".JPEG", u".PCX"};
    const UString extension = extensionOf(path);
    if (alsoGif && extension == u".GIF") return true;
    // An exact match is enough because extensionOf has already upper-cased the extension. A file
    // without an extension gives empty text, which matches no entry, so the file is tried as
    // DICOM.
    return std::find(kPictures.begin(), kPictures.end(), extension) != kPictures.end();
}

bool matchesPatient(const UString& filePatientId, const UString& patientId) {
    // Only the requested number is trimmed and stripped of separators. The file's Patient ID is
    // compared as stored, so an ID in the file with padding does not match.
    const UString number = platform::trimmed(patientId);
    return filePatientId == number || filePatientId == toolbox::WithoutSeparators(number);
}

UString DicomDirHandler::PatientFolder(const UString& patientId) {
    const UString number = platform::trimmed(patientId);
    if (Subdirsstyle == 1) return number;
    if (Subdirsstyle != 2) return UString();
    // If the name lookup fails, the user sees an error and the bare number is used, which is the
    // style-1 folder, so the caller still gets a folder.
    try {
        const PatientNames names = LookupPatientName(AdoConnection, number);
        // substr keeps parts shorter than 8 characters whole. An empty name leaves an empty part,
        // so two separators end up next to each other.
        return names.lastName.substr(0, kFolderPartLength) + separator() +
               names.firstName.substr(0, kFolderPartLength) + separator() +
               toolbox::WithoutSeparators(number).substr(0, kFolderPartLength);
    } catch (const std::exception& error) {
        toolbox::MVShowError(u"Det gick inte att hämta information om patienten!" + UString(u"\r\r") +
                             toolbox::errorText(error));
        return number;
    }
}

int DicomDirHandler::GetImageCount(const UString& patientId) {
    const UString folder = dicomdirkatalog + PatientFolder(patientId);
    if (!platform::fileSystem().directoryExists(folder)) return 0;
    // The listing lives in FFileList only for this loop and is emptied before returning.
    FFileList = toolbox::MVFindFiles(folder, UString());
    int count = 0;
    for (const UString& path : FFileList) {
        // GIF files are not skipped here. They reach the DICOM reader and are counted only if they
        // load.
        if (isPictureFile(path, false)) continue;
        try {
            // Whose file it is needs Patient ID only, so the file is read no further and the pixel data of other
            // patients' images is never read. A file of the patient's is then read whole, so that one cut off
            // after its Patient ID is passed over as a full reading passes it over: the count is the same.
            const DicomDataSetPtr header = CoCDicomDataSet::Create();
            header->LoadFromFileUntil(path, tags::PatientId);
            if (!matchesPatient(header->GetValue(tags::PatientId), patientId)) continue;
            CoCDicomDataSet::Create()->LoadFromFile(path);
            ++count;
        } catch (const std::exception&) {
            // Not DICOM, truncated or unreadable: not one of the patient's images.
        }
    }
    FFileList.clear();
    return count;
}

void DicomDirHandler::forEachPatientFile(const UString& folder, const UString& patientId, bool passOverGif,
                                         const std::function<bool(PatientFile&)>& visit) {
    if (!platform::fileSystem().directoryExists(folder)) return;
    FFileList = toolbox::MVFindFiles(folder, UString());
    // The listing is moved into a local before any visitor runs. A visitor that lists again
    // through FFileList therefore cannot disturb this loop. clear() then puts the member back into
    // a defined empty state.
    const std::vector<UString> files = std::move(FFileList);
    FFileList.clear();
    for (const UString& path : files) {
        if (isPictureFile(path, passOverGif)) continue;
        PatientFile file{path, CoCDicomDataSet::Create()};
        try {
            // A file that fails to load is skipped quietly and the walk goes on.
            file.dataSet->LoadFromFile(path);
        } catch (const std::exception&) {
            continue;
        }
        if (!matchesPatient(file.dataSet->GetValue(tags::PatientId), patientId)) continue;
        // A visitor that returns true ends the walk; one that returns false moves on to the next
        // file.
        if (visit(file)) return;
    }
}

std::unique_ptr<DicomDirHandler::PatientFile> DicomDirHandler::findImage(const UString& patientId,
                                                                         const UString& SopInstanceUid,
                                                                         bool passOverGif) {
    const UString folder = dicomdirkatalog + PatientFolder(patientId);
    if (!platform::fileSystem().directoryExists(folder)) return nullptr;
    // This is the fast path: a file named "<SopInstanceUid>.dcm" in the patient folder is checked
    // without scanning the folder.
    const UString named = folder + separator() + SopInstanceUid + u".dcm";
    if (platform::fileSystem().fileExists(named)) {
        auto file = std::make_unique<PatientFile>(PatientFile{named, CoCDicomDataSet::Create()});
        // Unlike the scan, a load error here reaches the caller. A named file of another patient
        // or with another UID gives nothing, and the folder is not scanned after all.
        file->dataSet->LoadFromFile(named);
        if (!matchesPatient(file->dataSet->GetValue(tags::PatientId), patientId)) return nullptr;
        if (file->dataSet->GetValue(tags::SopInstanceUid) != SopInstanceUid) return nullptr;
        return file;
    }
    std::unique_ptr<PatientFile> found;
    // Otherwise each of the patient's files is read in full until one has the wanted SOP Instance
    // UID. The visitor moves that file out and stops the walk.
    forEachPatientFile(folder, patientId, passOverGif, [&](PatientFile& file) {
        if (file.dataSet->GetValue(tags::SopInstanceUid) != SopInstanceUid) return false;
        found = std::make_unique<PatientFile>(std::move(file));
        return true;
    });
    return found;
}

std::unique_ptr<BasicImageData> DicomDirHandler::GetImage(const UString& patientId, const UString& ImageID,
                                                          const UString& /*StudyUID*/, const UString& /*SeriesUID*/) {
    // ImageID is used as the SOP Instance UID, and the study and series UIDs play no part. The
    // found data set and its path are moved into a DicomImageData that keeps this handler.
    std::unique_ptr<PatientFile> found = findImage(patientId, ImageID, false);
    if (!found) return nullptr;
    return std::make_unique<DicomImageData>(this, std::move(found->dataSet), found->path);
}

std::unique_ptr<BasicImageData> DicomDirHandler::GetDicomObjectWithMOVE(const UString& patientId,
                                                                        const UString& SopInstanceUid,
                                                                        const UString& StudyUID,
                                                                        const UString& SeriesUID) {
    // Retrieval for the folder source is the same as GetImage.
    return GetImage(patientId, SopInstanceUid, StudyUID, SeriesUID);
}

DicomDataSetPtr DicomDirHandler::GetDicomImage(const UString& patientId, const UString& SopInstanceUid) {
    // With IncludeInMove off, this source supplies no data set.
    if (!IncludeInMove) return nullptr;
    ProgressScope progress(u"Hämtar bild", u"Hämtar DICOMDir-bilden, vänta...");
    std::unique_ptr<PatientFile> found = findImage(patientId, SopInstanceUid, false);
    if (!found || !found->dataSet) return nullptr;
    // Its pictures are made while the image is at hand; a small image then gives up its pixels.
    prepareFetchedImage(*found->dataSet);
    return found->dataSet;
}

// A thumbnail request returns the full data set, prepared in the same way.
DicomDataSetPtr DicomDirHandler::GetDicomThumbImage(const UString& patientId, const UString& SopInstanceUid) {
    return GetDicomImage(patientId, SopInstanceUid);
}

DicomDataSetPtr DicomDirHandler::GetCompleteDicomDataSet(const UString& patientId, const UString& SopInstanceUid) {
    if (!IncludeInMove) return nullptr;
    ProgressScope progress(u"Hämtar bild", u"Hämtar DICOMDir-bilden, vänta...");
    std::unique_ptr<PatientFile> found = findImage(patientId, SopInstanceUid, true);
    // Unlike GetDicomImage, the data set is returned as loaded, without prepareFetchedImage.
    return found ? found->dataSet : nullptr;
}

}  // namespace dicom
