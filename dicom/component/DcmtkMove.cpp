// C-MOVE with the receiver of the moved objects. The node answers the move on our association and sends the objects
// on one of its own, which it opens to the receiver's port; DCMTK's DIMSE_moveUser watches both and hands the
// second to the sub-operation callback below, one message at a time, so the whole move runs on the calling thread.
#include "dcmtk/dcmdata/dcuid.h"
#include "dcmtk/dcmnet/dimse.h"
#include "dcmtk/dcmnet/diutil.h"
#include "dicom/component/DcmtkNetwork.h"
#include "dicom/component/DcmtkQueryModel.h"
#include "dicom/component/DcmtkText.h"
#include "dicom/component/DcmtkTransferSyntax.h"
#include "platform/Error.h"

namespace dicom::component {

namespace {

// What the receiver keeps while a move runs.
struct ReceiverState {
    const MoveReceiver& receiver;
    const NetworkLimits& limits;
    std::vector<const char*> acceptedSyntaxes;
    ReceivedDataSets received;
    bool tooMany = false;
    platform::UString failure;  // the first thing that went wrong on the node's association
};

void endSubAssociation(T_ASC_Association** association, bool abort) {
    if (abort) ASC_abortAssociation(*association);
    ASC_dropAssociation(*association);
    ASC_destroyAssociation(association);
}

void noteFailure(ReceiverState& state, const platform::UString& what, const OFCondition& condition) {
    if (state.failure.empty()) state.failure = what + u": " + conditionText(condition);
}

void acceptSubAssociation(ReceiverState& state, T_ASC_Network* network, T_ASC_Association** association) {
    OFCondition condition = ASC_receiveAssociation(network, association, ASC_DEFAULTMAXPDU, nullptr, nullptr, OFFalse,
                                                   DUL_NOBLOCK, state.limits.timeoutSeconds);
    if (condition.good()) {
        condition = ASC_acceptContextsWithPreferredTransferSyntaxes(
            (*association)->params, dcmAllStorageSOPClassUIDs, numberOfDcmAllStorageSOPClassUIDs,
            state.acceptedSyntaxes.data(), static_cast<int>(state.acceptedSyntaxes.size()));
    }
    if (condition.good()) condition = ASC_acknowledgeAssociation(*association);
    if (condition.bad()) {
        noteFailure(state, u"The node's association to the receiver failed", condition);
        if (*association) endSubAssociation(association, true);
    }
}

// Answers the end of a received object: refused when the receiver already holds as many as it may.
void storeProgress(void* data, T_DIMSE_StoreProgress* progress, T_DIMSE_C_StoreRQ*, char*, DcmDataset**,
                   T_DIMSE_C_StoreRSP* response, DcmDataset**) {
    auto& state = *static_cast<ReceiverState*>(data);
    if (progress->state == DIMSE_StoreEnd && static_cast<int>(state.received.size()) >= state.limits.maxResponses) {
        state.tooMany = true;
        response->DimseStatus = STATUS_STORE_Refused_OutOfResources;
    }
}

void receiveObject(ReceiverState& state, T_ASC_Association* association, T_ASC_PresentationContextID context,
                   T_DIMSE_C_StoreRQ& request) {
    DcmDataset* dataset = nullptr;
    const OFCondition condition =
        DIMSE_storeProvider(association, context, &request, nullptr, OFFalse, &dataset, storeProgress, &state,
                            DIMSE_NONBLOCKING, state.limits.timeoutSeconds);
    std::unique_ptr<DcmDataset> object(dataset);
    if (condition.bad()) {
        noteFailure(state, u"Receiving a moved object failed", condition);
        return;
    }
    if (state.tooMany || !object) return;
    // In the wanted transfer syntax where a codec allows; otherwise the object stays as it came (its transfer
    // syntax says which).
    const E_TransferSyntax wanted = xferOf(state.receiver.syntax);
    if (wanted != EXS_Unknown) object->chooseRepresentation(wanted, nullptr);
    state.received.push_back(std::move(object));
}

void serveSubAssociation(ReceiverState& state, T_ASC_Association** association) {
    T_DIMSE_Message message{};
    T_ASC_PresentationContextID context = 0;
    const OFCondition condition =
        DIMSE_receiveCommand(*association, DIMSE_NONBLOCKING, state.limits.timeoutSeconds, &context, &message, nullptr);
    if (condition == DUL_PEERREQUESTEDRELEASE) {
        ASC_acknowledgeRelease(*association);
        endSubAssociation(association, false);
    } else if (condition == DUL_PEERABORTEDASSOCIATION) {
        endSubAssociation(association, false);
    } else if (condition.bad()) {
        noteFailure(state, u"The node stopped sending moved objects", condition);
        endSubAssociation(association, true);
    } else if (message.CommandField == DIMSE_C_STORE_RQ) {
        receiveObject(state, *association, context, message.msg.CStoreRQ);
    } else if (message.CommandField == DIMSE_C_ECHO_RQ) {
        DIMSE_sendEchoResponse(*association, context, &message.msg.CEchoRQ, STATUS_Success, nullptr);
    } else {
        noteFailure(state, u"The node sent the receiver an unexpected message",
                    makeOFCondition(0, 0, OF_error, "not a C-STORE request"));
        endSubAssociation(association, true);
    }
}

void subOperation(void* data, T_ASC_Network* network, T_ASC_Association** association) {
    auto& state = *static_cast<ReceiverState*>(data);
    if (*association == nullptr) {
        acceptSubAssociation(state, network, association);
    } else {
        serveSubAssociation(state, association);
    }
}

}  // namespace

ReceivedDataSets moveFromNode(const NodeAddress& node, DcmDataset& query, const MoveReceiver& receiver,
                              const NetworkLimits& limits) {
    const std::string model = informationModelFor(query, QueryService::Move);
    if (receiver.port < 1 || receiver.port > 65535) {
        throw platform::Error(u"The local port " + platform::intToText(receiver.port) + u" is not a TCP port");
    }
    ReceiverState state{receiver, limits, acceptedSyntaxUids(receiver.syntax), {}, false, {}};
    Network network(limits, receiver.port);
    Association association(network, node, {{model, querySyntaxUids()}}, limits);
    T_ASC_PresentationContextID context = association.contextFor(model);

    T_DIMSE_C_MoveRQ request{};
    request.MessageID = association.nextMessageId();
    OFStandard::strlcpy(request.AffectedSOPClassUID, model.c_str(), sizeof request.AffectedSOPClassUID);
    request.Priority = DIMSE_PRIORITY_MEDIUM;
    request.DataSetType = DIMSE_DATASET_PRESENT;
    OFStandard::strlcpy(request.MoveDestination, receiver.destinationAe.c_str(), sizeof request.MoveDestination);

    T_DIMSE_C_MoveRSP response{};
    DcmDataset* detail = nullptr;
    DcmDataset* identifiers = nullptr;
    const OFCondition condition = DIMSE_moveUser(association.get(), context, &request, &query, nullptr, nullptr,
                                                 DIMSE_NONBLOCKING, association.timeoutSeconds(), network.get(),
                                                 subOperation, &state, &response, &detail, &identifiers);
    delete detail;
    delete identifiers;
    if (condition.bad()) {
        association.fail(state.failure.empty() ? u"The C-MOVE failed" : u"The C-MOVE failed (" + state.failure + u")",
                         condition);
    }
    association.release();
    if (state.tooMany) {
        throw platform::Error(u"The DICOM node " + node.text() + u" moved more than " +
                              platform::intToText(limits.maxResponses) + u" objects");
    }
    if (response.DimseStatus != STATUS_Success) {
        platform::UString message = u"The DICOM node " + node.text() + u" ended the C-MOVE with " +
                                    dimseStatusText(response.DimseStatus, DU_cmoveStatusString(response.DimseStatus));
        if ((response.opts & O_MOVE_NUMBEROFFAILEDSUBOPERATIONS) && response.NumberOfFailedSubOperations > 0) {
            message += u"; " + platform::intToText(response.NumberOfFailedSubOperations) + u" objects failed";
        }
        if (!state.failure.empty()) message += u"; " + state.failure;
        throw platform::Error(message);
    }
    return std::move(state.received);
}

}  // namespace dicom::component
