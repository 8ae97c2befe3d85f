// A DICOM server (a PACS or a modality's archive) as an image source: every operation is one or more C-FIND or
// C-MOVE requests through the DICOM component.
#pragma once

#include <cstdint>

#include "dicom/ComMvDicom_TLB.h"
#include "dicom/ImageData.h"

namespace dicom {

class DicomRequest;

class DicomHandler : public ImageHandler {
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

    // One image retrieved (the node's transfer syntax); none unless IncludeInMove. A failure is shown and raised.
    DicomDataSetPtr GetDicomImage(const UString& patientId, const UString& SopInstanceUid, const UString& StudyUID,
                                  const UString& SeriesUID, int transfertype);
    // One image retrieved whole in the caller's transfer syntax, found by its study and series too.
    DicomDataSetPtr GetCompleteDicomDataSet(const UString& patientId, const UString& SopInstanceUid,
                                            const UString& StudyUID, const UString& SeriesUID, int transfertype);
    // The image's information with its icon, found (not retrieved).
    DicomDataSetPtr GetDicomThumbImage(const UString& patientId, const UString& SopInstanceUid, const UString& StudyUID,
                                       const UString& SeriesUID);
    // Contacts nothing.
    bool TestConnection() { return false; }
    // The Patient's Name of the first PATIENT-level response for `patientId`; empty when none.
    UString LookupPatientNameOnServer(const UString& patientId);

    UString localAe;
    std::int32_t localport = 0;
    UString remoteAe;
    UString peer;
    std::int32_t port = 0;
    std::int32_t querylevel = 0;
    std::int32_t getAllObjectsAtOnce = 0;
    UString searchtomstring;
    std::int32_t maxmoveitems = 0;
    bool ifmaxmove = false;

    // The study and series key of a patient-wide request: "*" when getAllObjectsAtOnce is 2, else empty.
    UString wildcard() const { return getAllObjectsAtOnce == 2 ? UString(u"*") : UString(); }

private:
    int countByLevelWalk(const UString& patientId);
    // The image lookup of a fetch: SOP Instance UID, level IMAGE, Patient ID, and the study and series keys by
    // querylevel (or always, for a complete data set).
    DicomRequest imageLookup(const UString& patientId, const UString& SopInstanceUid, const UString& StudyUID,
                             const UString& SeriesUID, bool alwaysStudyAndSeries) const;
    DicomDataSetPtr retrieveFirst(const DicomRequest& request, TransferSyntax syntax);
    // The max-move question: true when the retrieve of `count` images may go ahead.
    bool mayMove(ImageFetchThread* thread, int count) const;
    ImageList imagesAtImageLevel(ImageFetchThread* thread, const UString& patientId, const UString& ImageType,
                                 int ImageCount);
    ImageList imagesByLevelWalk(ImageFetchThread* thread, const UString& patientId, const UString& ImageType,
                                int ImageCount);
    // The studies and series of the patient as one walk: each (study, series) pair in the order found.
    std::vector<std::pair<UString, UString>> seriesOf(const UString& patientId, DicomRequest& studyRequest);
};

}  // namespace dicom
