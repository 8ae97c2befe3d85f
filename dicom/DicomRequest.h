// One query or retrieve request to a DICOM server: a fresh data set from the component with matching keys and
// return keys, sent over the server's association.
#pragma once

#include "dicom/ComMvDicom_TLB.h"

namespace dicom {

class DicomHandler;

class DicomRequest {
public:
    // A request at the Query/Retrieve Level `level` ("PATIENT", "STUDY", "SERIES" or "IMAGE").
    explicit DicomRequest(const platform::UString& level);

    // A matching key, set whether or not it is there.
    DicomRequest& key(DicomTag tag, const platform::UString& value);
    // A key set only when the request does not hold it yet.
    DicomRequest& keyWhenAbsent(DicomTag tag, const platform::UString& value);
    // A return key: the attribute with an empty value.
    DicomRequest& returnKey(DicomTag tag);
    DicomRequest& returnKeyWhenAbsent(DicomTag tag);

    // C-FIND on the server's association; the responses.
    DicomDataSetList find(const DicomHandler& server) const;
    // C-FIND for one patient's objects: responses that carry another Patient ID are dropped. A server that walks
    // its levels strictly (patient, study, series, image) ignores a Patient ID below the patient level and answers
    // with every patient's images; counted as they come, they would be the wrong patient's.
    DicomDataSetList findForPatient(const DicomHandler& server, const platform::UString& patientId) const;
    // C-MOVE to this program (the server's localAe, received on its localport); the retrieved data sets.
    DicomDataSetList move(const DicomHandler& server, TransferSyntax syntax) const;

    IDicomDataSet& dataSet() { return *dataSet_; }

private:
    DicomDataSetPtr dataSet_;
};

}  // namespace dicom
