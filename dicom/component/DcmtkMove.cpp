// C-MOVE with the receiver of the moved objects. The node answers the move on our association and sends the objects
// on one of its own, which it opens to the receiver's port; the loop below watches both on the calling thread.
// DCMTK's DIMSE_moveUser does the same but looks for the node's association only once a second, which made every
// retrieve a second slower; here both are polled every few milliseconds, and every wait still ends after the limits'
// time-out of silence.
#include <chrono>
#include <thread>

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

// The move's responses: pending ones (which may carry an identifier we do not need) until the final one.
struct MoveProgress {
    T_DIMSE_C_MoveRSP final{};
    bool done = false;
};

void receiveMoveResponse(Association& association, DIC_US messageId, MoveProgress& progress) {
    T_DIMSE_Message response{};
    T_ASC_PresentationContextID context = 0;
    DcmDataset* detail = nullptr;
    OFCondition condition = DIMSE_receiveCommand(association.get(), DIMSE_NONBLOCKING, association.timeoutSeconds(),
                                                 &context, &response, &detail);
    delete detail;
    if (condition.bad()) association.fail(u"No C-MOVE response", condition);
    if (response.CommandField != DIMSE_C_MOVE_RSP || response.msg.CMoveRSP.MessageIDBeingRespondedTo != messageId) {
        association.abort();
        throw platform::Error(u"The DICOM node " + association.node().text() +
                              u" answered a C-MOVE with another message");
    }
    if (response.msg.CMoveRSP.DataSetType != DIMSE_DATASET_NULL) {
        DcmDataset* identifier = nullptr;
        condition = DIMSE_receiveDataSetInMemory(association.get(), DIMSE_NONBLOCKING, association.timeoutSeconds(),
                                                 &context, &identifier, nullptr, nullptr);
        delete identifier;
        if (condition.bad()) association.fail(u"No C-MOVE response data", condition);
    }
    if (response.msg.CMoveRSP.DimseStatus != STATUS_MOVE_Pending_SubOperationsAreContinuing) {
        progress.final = response.msg.CMoveRSP;
        progress.done = true;
    }
}

constexpr auto kPollInterval = std::chrono::milliseconds(5);

// Runs the move until its final response, serving the node's association to the receiver meanwhile.
void runMove(Association& association, Network& network, ReceiverState& state, DIC_US messageId,
             MoveProgress& progress) {
    T_ASC_Association* sub = nullptr;
    const auto silenceLimit = std::chrono::seconds(association.timeoutSeconds());
    auto lastActivity = std::chrono::steady_clock::now();
    while (!progress.done) {
        if (!sub && ASC_associationWaiting(network.get(), 0)) {
            acceptSubAssociation(state, network.get(), &sub);
        } else if (sub && ASC_dataWaiting(sub, 0)) {
            serveSubAssociation(state, &sub);
        } else if (ASC_dataWaiting(association.get(), 0)) {
            receiveMoveResponse(association, messageId, progress);
        } else {
            if (std::chrono::steady_clock::now() - lastActivity > silenceLimit) {
                if (sub) endSubAssociation(&sub, true);
                association.fail(u"No C-MOVE response",
                                 makeOFCondition(0, 0, OF_error, "time-out while waiting for the node"));
            }
            std::this_thread::sleep_for(kPollInterval);
            continue;
        }
        lastActivity = std::chrono::steady_clock::now();
    }
    // The node may answer before it has closed its association to the receiver; each step is bounded by the time-out.
    while (sub) serveSubAssociation(state, &sub);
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

    T_DIMSE_Message request{};
    request.CommandField = DIMSE_C_MOVE_RQ;
    T_DIMSE_C_MoveRQ& move = request.msg.CMoveRQ;
    fillQueryRequest(move, association.nextMessageId(), model);
    OFStandard::strlcpy(move.MoveDestination, receiver.destinationAe.c_str(), sizeof move.MoveDestination);
    association.send(context, request, &query, u"Cannot send a C-MOVE");

    MoveProgress progress;
    runMove(association, network, state, move.MessageID, progress);
    association.release();
    const T_DIMSE_C_MoveRSP& response = progress.final;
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
