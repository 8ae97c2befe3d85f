// C-FIND. The responses are read in a loop of our own rather than DCMTK's DIMSE_findUser, so that a node that sends
// more than the limit is cut off (the association aborted) instead of being read to its end.
#include "dcmtk/dcmnet/dimse.h"
#include "dcmtk/dcmnet/diutil.h"
#include "dicom/component/DcmtkNetwork.h"
#include "dicom/component/DcmtkQueryModel.h"
#include "dicom/component/DcmtkText.h"
#include "dicom/component/DcmtkTransferSyntax.h"
#include "platform/Error.h"

namespace dicom::component {

// Sends one C-FIND and reads responses until a status that is not pending. Each pending response's
// identifier is kept in arrival order. A failed final status, a foreign message or too many
// responses abort the association; only a successful end releases it.
ReceivedDataSets findOnNode(const NodeAddress& node, DcmDataset& query, const NetworkLimits& limits) {
    const std::string model = informationModelFor(query, QueryService::Find);
    Network network(limits);
    Association association(network, node, {{model, querySyntaxUids()}}, limits);
    T_ASC_PresentationContextID context = association.contextFor(model);

    // Value-initialised, so every field that fillQueryRequest does not set starts at zero.
    T_DIMSE_Message request{};
    request.CommandField = DIMSE_C_FIND_RQ;
    T_DIMSE_C_FindRQ& find = request.msg.CFindRQ;
    fillQueryRequest(find, association.nextMessageId(), model);
    association.send(context, request, &query, u"Cannot send a C-FIND");

    ReceivedDataSets responses;
    const int timeout = association.timeoutSeconds();
    OFCondition condition;
    for (;;) {
        T_DIMSE_Message response{};
        DcmDataset* detail = nullptr;
        // Any data set attached to the command is not used and is deleted at once.
        condition = DIMSE_receiveCommand(association.get(), DIMSE_NONBLOCKING, timeout, &context, &response, &detail);
        delete detail;
        if (condition.bad()) association.fail(u"No C-FIND response", condition);
        // A response of another command type, or one answering another message ID, means the
        // exchange is out of step, so the association is aborted rather than released.
        if (response.CommandField != DIMSE_C_FIND_RSP ||
            response.msg.CFindRSP.MessageIDBeingRespondedTo != find.MessageID) {
            association.abort();
            throw platform::Error(u"The DICOM node " + node.text() + u" answered a C-FIND with another message");
        }
        const Uint16 status = response.msg.CFindRSP.DimseStatus;
        // Any status that is not pending ends the loop. Success breaks out to the release; every
        // other final status aborts and reports the node's status text.
        if (!DICOM_PENDING_STATUS(status)) {
            if (status != STATUS_Success) {
                association.abort();
                throw platform::Error(u"The DICOM node " + node.text() + u" ended the C-FIND with " +
                                      dimseStatusText(status, DU_cfindStatusString(status)));
            }
            break;
        }
        DcmDataset* identifier = nullptr;
        condition = DIMSE_receiveDataSetInMemory(association.get(), DIMSE_NONBLOCKING, timeout, &context, &identifier,
                                                 nullptr, nullptr);
        std::unique_ptr<DcmDataset> owned(identifier);
        if (condition.bad()) association.fail(u"No C-FIND response data", condition);
        // The limit is checked after an identifier has been read but before it is kept. With
        // maxResponses 100, the 101st identifier raises the error and is freed by its unique_ptr.
        if (static_cast<int>(responses.size()) >= limits.maxResponses) {
            association.abort();
            throw platform::Error(u"The DICOM node " + node.text() + u" answered the C-FIND with more than " +
                                  platform::intToText(limits.maxResponses) + u" responses");
        }
        responses.push_back(std::move(owned));
    }
    // Reached only after a successful final response.
    association.release();
    return responses;
}

}  // namespace dicom::component
