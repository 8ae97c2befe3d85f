#include "dicom/component/DcmtkQueryModel.h"

#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcuid.h"
#include "platform/Error.h"

namespace dicom::component {

std::string informationModelFor(DcmDataset& query, QueryService service) {
    OFString level;
    query.findAndGetOFString(DCM_QueryRetrieveLevel, level);
    const std::string text =
        platform::toUtf8(platform::upperCase(platform::trimmed(platform::fromUtf8(level.c_str()))));
    if (text == "PATIENT") {
        return service == QueryService::Find ? UID_FINDPatientRootQueryRetrieveInformationModel
                                             : UID_MOVEPatientRootQueryRetrieveInformationModel;
    }
    if (text == "STUDY" || text == "SERIES" || text == "IMAGE") {
        return service == QueryService::Find ? UID_FINDStudyRootQueryRetrieveInformationModel
                                             : UID_MOVEStudyRootQueryRetrieveInformationModel;
    }
    throw platform::Error(u"The DICOM query's Query/Retrieve Level (0008,0052) is \"" +
                          platform::fromUtf8(level.c_str()) + u"\", not PATIENT, STUDY, SERIES or IMAGE");
}

}  // namespace dicom::component
