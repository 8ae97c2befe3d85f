// The query/retrieve information model a query data set asks in, by its Query/Retrieve Level (0008,0052).
#pragma once

#include <string>

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdatset.h"

namespace dicom::component {

enum class QueryService { Find, Move };

// PATIENT asks the Patient Root model (the only one with a patient level); STUDY, SERIES and IMAGE the Study Root
// model, which every archive offers. A query without one of these levels is an error.
std::string informationModelFor(DcmDataset& query, QueryService service);

}  // namespace dicom::component
