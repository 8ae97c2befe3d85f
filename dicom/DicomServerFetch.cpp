// The server's fetches of one image: retrieves (C-MOVE) and the finds of one image or its icon.
#include "dicom/DicomHandler.h"
#include "dicom/DicomImageData.h"
#include "dicom/DicomRequest.h"
#include "dicom/DicomTags.h"
#include "dicom/ProgressScope.h"
#include "toolbox/ErrorText.h"
#include "toolbox/MessageBoxes.h"

namespace dicom {

// Builds an image-level lookup keyed by SOP Instance UID and Patient ID, with an empty SOP Class
// UID to be returned; the study and series keys depend on alwaysStudyAndSeries and querylevel.
DicomRequest DicomHandler::imageLookup(const UString& patientId, const UString& SopInstanceUid, const UString& StudyUID,
                                       const UString& SeriesUID, bool alwaysStudyAndSeries) const {
    DicomRequest request(u"IMAGE");
    request.key(tags::SopInstanceUid, SopInstanceUid).key(tags::SopClassUid, UString()).key(tags::PatientId, patientId);
    // With alwaysStudyAndSeries or querylevel 2 the exact study and series UIDs are sent; with
    // querylevel 0 both are wildcards; for any other querylevel, such as 1, neither key is added.
    if (alwaysStudyAndSeries || querylevel == 2) {
        request.key(tags::StudyInstanceUid, StudyUID).key(tags::SeriesInstanceUid, SeriesUID);
    } else if (querylevel == 0) {
        request.key(tags::StudyInstanceUid, wildcard()).key(tags::SeriesInstanceUid, wildcard());
    }
    return request;
}

// Runs the C-MOVE under a progress notice that lasts until return, and keeps only the first
// retrieved data set; nullptr when nothing came back.
DicomDataSetPtr DicomHandler::retrieveFirst(const DicomRequest& request, TransferSyntax syntax) {
    ProgressScope progress(u"Hämtar bild", u"Hämtar DICOM-bilden, vänta...");
    DicomDataSetList retrieved = request.move(*this, syntax);
    return retrieved.empty() ? nullptr : retrieved.front();
}

DicomDataSetPtr DicomHandler::GetDicomImage(const UString& patientId, const UString& SopInstanceUid,
                                            const UString& StudyUID, const UString& SeriesUID, int /*transfertype*/) {
    // With IncludeInMove off the server is not contacted. The transfertype argument is not read,
    // so the retrieve always uses tsNodeChoice.
    if (!IncludeInMove) return nullptr;
    try {
        DicomDataSetPtr retrieved =
            retrieveFirst(imageLookup(patientId, SopInstanceUid, StudyUID, SeriesUID, false), tsNodeChoice);
        // Its pictures are made while the image is at hand; a small image then gives up its pixels.
        if (retrieved) prepareFetchedImage(*retrieved);
        return retrieved;
    } catch (const std::exception& error) {
        toolbox::MVShowError(toolbox::errorText(error));
        throw;
    }
}

std::unique_ptr<BasicImageData> DicomHandler::GetDicomObjectWithMOVE(const UString& patientId,
                                                                     const UString& SopInstanceUid,
                                                                     const UString& StudyUID,
                                                                     const UString& SeriesUID) {
    // The fifth argument is not read by GetDicomImage, so the retrieve uses tsNodeChoice; the data
    // set is wrapped with this handler as its source.
    DicomDataSetPtr retrieved = GetDicomImage(patientId, SopInstanceUid, StudyUID, SeriesUID, tsNodeChoice);
    if (!retrieved) return nullptr;
    return std::make_unique<DicomImageData>(this, std::move(retrieved));
}

DicomDataSetPtr DicomHandler::GetCompleteDicomDataSet(const UString& patientId, const UString& SopInstanceUid,
                                                      const UString& StudyUID, const UString& SeriesUID,
                                                      int transfertype) {
    // Unlike GetDicomImage, this always sends the study and series UIDs, uses the caller's
    // transfertype as the syntax, shows no error box and leaves the data set unprepared.
    if (!IncludeInMove) return nullptr;
    return retrieveFirst(imageLookup(patientId, SopInstanceUid, StudyUID, SeriesUID, true),
                         static_cast<TransferSyntax>(transfertype));
}

// Lists each (study UID, series UID) pair of the patient: one C-FIND on studyRequest, then one
// SERIES C-FIND per study, so a patient with three studies costs four finds. Keys the caller
// already set on studyRequest win, since these are added only when absent; the caller's request is
// changed.
std::vector<std::pair<UString, UString>> DicomHandler::seriesOf(const UString& patientId, DicomRequest& studyRequest) {
    std::vector<std::pair<UString, UString>> found;
    studyRequest.keyWhenAbsent(tags::PatientId, patientId)
        .keyWhenAbsent(tags::StudyInstanceUid, wildcard())
        .returnKeyWhenAbsent(tags::StudyDate);
    for (const DicomDataSetPtr& study : studyRequest.find(*this)) {
        const UString studyUid = study->GetValue(tags::StudyInstanceUid);
        DicomRequest series(u"SERIES");
        series.key(tags::PatientId, patientId)
            .key(tags::StudyInstanceUid, studyUid)
            .key(tags::SeriesInstanceUid, wildcard())
            .returnKey(tags::Modality);
        for (const DicomDataSetPtr& one : series.find(*this)) {
            found.emplace_back(studyUid, one->GetValue(tags::SeriesInstanceUid));
        }
    }
    return found;
}

DicomDataSetPtr DicomHandler::GetDicomThumbImage(const UString& patientId, const UString& SopInstanceUid,
                                                 const UString& StudyUID, const UString& SeriesUID) {
    // Each request asks for the icon and modality; the study and series keys go in with
    // keyWhenAbsent, which on a fresh request always sets them. Only the first response of the
    // patient is kept.
    const auto thumbRequest = [&](const UString& study, const UString& series) {
        DicomRequest request(u"IMAGE");
        request.key(tags::SopInstanceUid, SopInstanceUid)
            .key(tags::PatientId, patientId)
            .key(tags::Modality, UString())
            .key(tags::IconImageSequence, UString())
            .keyWhenAbsent(tags::SopClassUid, UString())
            .keyWhenAbsent(tags::StudyInstanceUid, study)
            .keyWhenAbsent(tags::SeriesInstanceUid, series)
            .returnKeyWhenAbsent(tags::StudyDate)
            .returnKeyWhenAbsent(tags::SeriesDate)
            .returnKeyWhenAbsent(tags::AcquisitionDate);
        DicomDataSetList responses = request.findForPatient(*this, patientId);
        return responses.empty() ? nullptr : responses.front();
    };
    // Below querylevel 2 one find is made, with empty UIDs turned into wildcards; at querylevel 2
    // the given study and series UIDs are not used and the patient's series are tried in order
    // until one answers.
    if (querylevel != 2)
        return thumbRequest(StudyUID.empty() ? wildcard() : StudyUID, SeriesUID.empty() ? wildcard() : SeriesUID);
    DicomRequest studies(u"STUDY");
    for (const auto& [study, series] : seriesOf(patientId, studies)) {
        if (DicomDataSetPtr found = thumbRequest(study, series)) return found;
    }
    return nullptr;
}

std::unique_ptr<BasicImageData> DicomHandler::GetImage(const UString& patientId, const UString& ImageID,
                                                       const UString& StudyUID, const UString& SeriesUID) {
    const auto imageRequest = [&](const UString& study, const UString& series) {
        DicomRequest request(u"IMAGE");
        request.key(tags::SopInstanceUid, ImageID)
            .key(tags::PatientId, patientId)
            .key(tags::StudyInstanceUid, study)
            .key(tags::SeriesInstanceUid, series)
            .returnKey(tags::Modality)
            .returnKey(tags::ImageComments);
        // The icon is asked for only with ThumbType ttEndastThumbnail.
        if (ThumbType == ttEndastThumbnail) request.key(tags::IconImageSequence, UString());
        DicomDataSetList responses = request.findForPatient(*this, patientId);
        return responses.empty() ? nullptr : responses.front();
    };
    DicomDataSetPtr found;
    // A level walk is made only when querylevel is 2 and a UID is missing; with both UIDs given,
    // or at another querylevel, one find is made with empty UIDs sent as wildcards.
    if (querylevel == 2 && (StudyUID.empty() || SeriesUID.empty())) {
        DicomRequest studies(u"STUDY");
        for (const auto& [study, series] : seriesOf(patientId, studies)) {
            if ((found = imageRequest(study, series))) break;
        }
    } else {
        found = imageRequest(StudyUID.empty() ? wildcard() : StudyUID, SeriesUID.empty() ? wildcard() : SeriesUID);
    }
    if (!found) return nullptr;
    return std::make_unique<DicomImageData>(this, std::move(found));
}

}  // namespace dicom
