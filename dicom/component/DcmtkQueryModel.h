// The query/retrieve information model a query data set asks in, by its Query/Retrieve Level (0008,0052).
#pragma once

#include <string>

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdatset.h"
#include "dcmtk/dcmnet/dimse.h"
#include "dcmtk/ofstd/ofstd.h"

namespace dicom::component {

enum class QueryService { Find, Move };

// PATIENT asks the Patient Root model (the only one with a patient level); STUDY, SERIES and IMAGE the Study Root
// model, which every archive offers. A query without one of these levels is an error.
std::string informationModelFor(DcmDataset& query, QueryService service);

// The fields a C-FIND and a C-MOVE request share: the message id, the model, an identifier follows, medium priority.
template <typename Request>
void fillQueryRequest(Request& request, DIC_US messageId, const std::string& model) {
    request.MessageID = messageId;
    OFStandard::strlcpy(request.AffectedSOPClassUID, model.c_str(), sizeof request.AffectedSOPClassUID);
    request.DataSetType = DIMSE_DATASET_PRESENT;
    request.Priority = DIMSE_PRIORITY_MEDIUM;
}

}  // namespace dicom::component
