/*
 * Builds a DICOM query or retrieve identifier and sends it through the DICOM component to a
 * DicomHandler's server. The constructor sets the Query/Retrieve Level, and the chainable key
 * methods then add matching or return keys to the same data set. find, findForPatient and move
 * each send that data set using the handler's AE titles, address and port.
 */
#include "dicom/DicomRequest.h"

#include "dicom/DicomHandler.h"
#include "dicom/DicomTags.h"

namespace dicom {

DicomRequest::DicomRequest(const platform::UString& level) : dataSet_(CoCDicomDataSet::Create()) {
    key(tags::QueryRetrieveLevel, level);
}

DicomRequest& DicomRequest::key(DicomTag tag, const platform::UString& value) {
    dataSet_->SetValue(tag, value, true);
    return *this;
}

DicomRequest& DicomRequest::keyWhenAbsent(DicomTag tag, const platform::UString& value) {
    // A key that is already present keeps its value, even an empty one.
    if (!dataSet_->HasTag(tag)) dataSet_->SetValue(tag, value, false);
    return *this;
}

DicomRequest& DicomRequest::returnKey(DicomTag tag) {
    // An empty value asks the server to return this attribute rather than match on it.
    dataSet_->SetElementValue(tagGroup(tag), tagElement(tag), platform::UString(), true);
    return *this;
}

DicomRequest& DicomRequest::returnKeyWhenAbsent(DicomTag tag) {
    if (!dataSet_->HasTag(tag)) returnKey(tag);
    return *this;
}

DicomDataSetList DicomRequest::find(const DicomHandler& server) const {
    return dataSet_->Find(server.localAe, server.remoteAe, server.peer, server.port);
}

DicomDataSetList DicomRequest::findForPatient(const DicomHandler& server, const platform::UString& patientId) const {
    DicomDataSetList responses = find(server);
    // Responses without a Patient ID are kept. Only responses naming a different patient are
    // removed.
    std::erase_if(responses, [&](const DicomDataSetPtr& response) {
        return response->HasTagValue(tags::PatientId) && response->GetValue(tags::PatientId) != patientId;
    });
    return responses;
}

DicomDataSetList DicomRequest::move(const DicomHandler& server, TransferSyntax syntax) const {
    return dataSet_->Move(server.localAe, server.localport, server.localAe, server.remoteAe, server.peer, server.port,
                          syntax);
}

}  // namespace dicom
