// C-STORE of one data set.
#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmnet/dimse.h"
#include "dcmtk/dcmnet/diutil.h"
#include "dicom/component/DcmtkNetwork.h"
#include "dicom/component/DcmtkText.h"
#include "dicom/component/DcmtkTransferSyntax.h"
#include "platform/Error.h"

namespace dicom::component {

namespace {

std::string requiredUid(DcmDataset& dataset, const DcmTagKey& key, const char16_t* name) {
    OFString uid;
    if (dataset.findAndGetOFString(key, uid).bad() || uid.empty()) {
        throw platform::Error(u"The data set cannot be stored: it has no " + platform::UString(name));
    }
    return uid.c_str();
}

// The transfer syntaxes offered for the data set: the wanted one (or, for the node's choice, the data set's own),
// then uncompressed ones, which every node accepts, when the data set can be written in them.
std::vector<const char*> offeredSyntaxes(DcmDataset& dataset, TransferSyntax syntax) {
    E_TransferSyntax first = xferOf(syntax);
    if (first == EXS_Unknown) first = dataset.getCurrentXfer();
    std::vector<const char*> uids;
    if (first != EXS_Unknown) uids.push_back(DcmXfer(first).getXferID());
    if (syntax == tsNodeChoice || syntax == tsAsIs || uids.empty()) {
        for (const char* uid : querySyntaxUids()) {
            if (uids.empty() || uid != uids.front()) uids.push_back(uid);
        }
    }
    return uids;
}

}  // namespace

void storeOnNode(const NodeAddress& node, DcmDataset& dataset, TransferSyntax syntax, const NetworkLimits& limits) {
    const std::string sopClass = requiredUid(dataset, DCM_SOPClassUID, u"SOP Class UID (0008,0016)");
    const std::string sopInstance = requiredUid(dataset, DCM_SOPInstanceUID, u"SOP Instance UID (0008,0018)");
    const E_TransferSyntax wanted = xferOf(syntax);
    if (wanted != EXS_Unknown) {
        const OFCondition converted = dataset.chooseRepresentation(wanted, nullptr);
        if (converted.bad() || !dataset.canWriteXfer(wanted)) {
            throw platform::Error(u"The data set cannot be stored as " +
                                  platform::fromUtf8(DcmXfer(wanted).getXferName()) + u": " + conditionText(converted));
        }
    }
    Network network(limits);
    Association association(network, node, {{sopClass, offeredSyntaxes(dataset, syntax)}}, limits);
    const T_ASC_PresentationContextID context = association.contextFor(sopClass);

    T_DIMSE_C_StoreRQ request{};
    request.MessageID = association.nextMessageId();
    OFStandard::strlcpy(request.AffectedSOPClassUID, sopClass.c_str(), sizeof request.AffectedSOPClassUID);
    OFStandard::strlcpy(request.AffectedSOPInstanceUID, sopInstance.c_str(), sizeof request.AffectedSOPInstanceUID);
    request.DataSetType = DIMSE_DATASET_PRESENT;
    request.Priority = DIMSE_PRIORITY_MEDIUM;
    T_DIMSE_C_StoreRSP response{};
    DcmDataset* detail = nullptr;
    const OFCondition condition =
        DIMSE_storeUser(association.get(), context, &request, nullptr, &dataset, nullptr, nullptr, DIMSE_NONBLOCKING,
                        association.timeoutSeconds(), &response, &detail);
    delete detail;
    if (condition.bad()) association.fail(u"The C-STORE failed", condition);
    association.release();
    if (response.DimseStatus != STATUS_Success && !DICOM_WARNING_STATUS(response.DimseStatus)) {
        throw platform::Error(u"The DICOM node " + node.text() + u" refused to store the object " +
                              platform::fromUtf8(sopInstance) + u": " +
                              dimseStatusText(response.DimseStatus, DU_cstoreStatusString(response.DimseStatus)));
    }
}

}  // namespace dicom::component
