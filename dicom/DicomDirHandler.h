// A folder of DICOM files (a local or network folder that modalities write to) as an image source. It has no
// index: every operation lists the patient's folder and reads the files, keeping those whose Patient ID is the
// patient's. Picture files in the same folders are passed over.
#pragma once

#include <cstdint>
#include <functional>

#include "dicom/ComMvDicom_TLB.h"
#include "dicom/ImageData.h"

namespace dicom {

class DicomDirHandler : public ImageHandler {
public:
    std::unique_ptr<BasicImageData> GetImage(const UString& patientId, const UString& ImageID, const UString& StudyUID,
                                             const UString& SeriesUID) override;
    std::unique_ptr<BasicImageData> GetDicomObjectWithMOVE(const UString& patientId, const UString& SopInstanceUid,
                                                           const UString& StudyUID, const UString& SeriesUID) override;
    int GetImageCount(const UString& patientId) override;
    ImageList GetAllDataSets(const TextList& SearchList, TextList& WhereList) override;
    ImageList GetImages(ImageFetchThread* thread, const UString& patientId, const UString& ImageType,
                        bool forbildgruppering, int ImageCount) override;
    TextList GetImageTypes(const UString& patientId, const TextList& SearchItems, const TextList& WhereList) override;
    void GetDataSet(const UString& patientId, const TextList& SearchItems, TMVVirtualTable& dt) override;

    // The image's data set found in the patient's folder; none unless IncludeInMove.
    DicomDataSetPtr GetDicomImage(const UString& patientId, const UString& SopInstanceUid);
    DicomDataSetPtr GetDicomThumbImage(const UString& patientId, const UString& SopInstanceUid);
    // As GetDicomImage, also passing over ".GIF" files.
    DicomDataSetPtr GetCompleteDicomDataSet(const UString& patientId, const UString& SopInstanceUid);
    bool TestConnection() { return false; }

    // The patient's folder relative to dicomdirkatalog, by Subdirsstyle: empty (0 and unknown values), the number
    // (1), or last name, first name and the number without separators, each cut to 8 characters (2).
    UString PatientFolder(const UString& patientId);

    UString dicomdirkatalog;  // ends in a path delimiter
    std::int32_t Subdirsstyle = 0;

private:
    struct PatientFile {
        UString path;
        DicomDataSetPtr dataSet;
    };
    // Every readable DICOM file of the patient under `folder`, in listing order, read in full; unreadable files and
    // those of other patients are passed over.
    void forEachPatientFile(const UString& folder, const UString& patientId, bool passOverGif,
                            const std::function<bool(PatientFile&)>& visit);
    std::unique_ptr<PatientFile> findImage(const UString& patientId, const UString& SopInstanceUid, bool passOverGif);

    // The running operation's file list; owned for the length of one operation.
    std::vector<UString> FFileList;
};

// A file the folder sources never read as DICOM: ".BMP", ".TIF", ".TGA", ".PNG", ".JPG", ".JPEG", ".PCX" in any
// letter case, and ".GIF" when `alsoGif`.
bool isPictureFile(const UString& path, bool alsoGif);
// Whether a file's Patient ID belongs to the patient: it equals the trimmed number or its form without separators.
bool matchesPatient(const UString& filePatientId, const UString& patientId);

}  // namespace dicom
