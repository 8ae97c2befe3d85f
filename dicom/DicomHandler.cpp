/*
 * Counts a patient's images on a DICOM query server and looks up the patient's name there.
 * GetImageCount first asks at patient level for NumberOfPatientRelatedInstances and then tries an
 * image-level query. When querylevel is 2, it walks the study, series and image levels through
 * countByLevelWalk. Each query is built as a DicomRequest chain of keys and return keys and run
 * through find or findForPatient on this handler.
 */
#include "dicom/DicomHandler.h"

#include "dicom/DicomRequest.h"
#include "dicom/DicomTags.h"
#include "dicom/ProgressScope.h"

namespace dicom {

namespace {

// The patient- and image-level query of the count: the same six keys, the level aside.
DicomRequest countRequest(const UString& level, const UString& patientId, const UString& wildcard) {
    DicomRequest request(level);
    // The empty SOP UIDs are asked for in the answers. The wildcard study and series keys let
    // every study and series match.
    request.key(tags::SopInstanceUid, UString())
        .key(tags::SopClassUid, UString())
        .key(tags::PatientId, patientId)
        .key(tags::StudyInstanceUid, wildcard)
        .key(tags::SeriesInstanceUid, wildcard);
    return request;
}

// studies may be a single UID or a "\"-separated list; countByLevelWalk passes both.
DicomRequest seriesRequest(const UString& patientId, const UString& studies, const UString& series) {
    DicomRequest request(u"SERIES");
    request.key(tags::PatientId, patientId)
        .key(tags::StudyInstanceUid, studies)
        .key(tags::SeriesInstanceUid, series)
        .returnKey(tags::SeriesDate)
        .returnKey(tags::SeriesTime)
        .returnKey(tags::Modality)
        .returnKey(tags::SeriesNumber);
    return request;
}

DicomRequest imageRequest(const UString& patientId, const UString& studies, const UString& series) {
    DicomRequest request(u"IMAGE");
    request.key(tags::PatientId, patientId)
        .key(tags::StudyInstanceUid, studies)
        .key(tags::SeriesInstanceUid, series)
        .returnKey(tags::SeriesDescription)
        .returnKey(tags::SopInstanceUid)
        .returnKey(tags::SeriesNumber);
    return request;
}

// A "\"-separated list without its final "\", trimmed.
UString withoutFinalSeparator(const UString& list) {
    UString cut = platform::trimmed(list);
    if (!cut.empty()) cut.pop_back();
    return platform::trimmed(cut);
}

}  // namespace

int DicomHandler::GetImageCount(const UString& patientId) {
    ProgressScope progress(u"Hämtar antal bilder", u"Hämtar antal DICOM-bilder, vänta...");

    DicomRequest patients = countRequest(u"PATIENT", patientId, wildcard());
    patients.returnKey(tags::NumberOfPatientRelatedInstances).returnKey(tags::PatientName);
    bool reported = false;
    int count = 0;
    for (const DicomDataSetPtr& response : patients.find(*this)) {
        // The last response that carries the attribute wins. A server that reports it, even as 0,
        // ends the count here.
        if (!response->HasTagValue(tags::NumberOfPatientRelatedInstances)) continue;
        count = response->GetIntValue(tags::NumberOfPatientRelatedInstances);
        reported = true;
    }
    if (reported) return count;

    const DicomRequest images = countRequest(u"IMAGE", patientId, wildcard());
    // The image query is tried next; any result of 1 or more is final.
    count = static_cast<int>(images.findForPatient(*this, patientId).size());
    if (count >= 1) return count;
    // With querylevel 0 the same image query is sent a second time. Values other than 0 and 2 give
    // 0.
    switch (querylevel) {
        case 0:
            return static_cast<int>(images.findForPatient(*this, patientId).size());
        case 2:
            return countByLevelWalk(patientId);
        default:
            return 0;
    }
}

int DicomHandler::countByLevelWalk(const UString& patientId) {
    DicomRequest studies(u"STUDY");
    studies.key(tags::PatientId, patientId).key(tags::StudyInstanceUid, wildcard()).returnKey(tags::StudyDate);
    int count = 0;
    UString studyList;
    for (const DicomDataSetPtr& study : studies.find(*this)) {
        const UString studyUid = study->GetValue(tags::StudyInstanceUid);
        // With getAllObjectsAtOnce 1 the study UIDs are only collected here. They are queried
        // together below, with one series query and one image query for all studies instead of one
        // per series.
        if (getAllObjectsAtOnce == 1) {
            studyList += studyUid + u"\\";
            continue;
        }
        for (const DicomDataSetPtr& series : seriesRequest(patientId, studyUid, wildcard()).find(*this)) {
            const UString seriesUid = series->GetValue(tags::SeriesInstanceUid);
            count +=
                static_cast<int>(imageRequest(patientId, studyUid, seriesUid).findForPatient(*this, patientId).size());
        }
    }
    if (getAllObjectsAtOnce == 1 && !platform::trimmed(studyList).empty()) {
        studyList = withoutFinalSeparator(studyList);
        UString seriesList;
        // For the combined list the series key is empty rather than the wildcard.
        for (const DicomDataSetPtr& series : seriesRequest(patientId, studyList, UString()).find(*this)) {
            seriesList += series->GetValue(tags::SeriesInstanceUid) + u"\\";
        }
        if (!platform::trimmed(seriesList).empty()) {
            count += static_cast<int>(
                imageRequest(patientId, studyList, seriesList).findForPatient(*this, patientId).size());
        }
    }
    return count;
}

UString DicomHandler::LookupPatientNameOnServer(const UString& patientId) {
    DicomRequest request(u"PATIENT");
    request.key(tags::PatientId, patientId).returnKeyWhenAbsent(tags::PatientName);
    const DicomDataSetList responses = request.find(*this);
    // Only the first response is used, and no response gives empty text.
    return responses.empty() ? UString() : responses.front()->GetValue(tags::PatientName);
}

}  // namespace dicom
