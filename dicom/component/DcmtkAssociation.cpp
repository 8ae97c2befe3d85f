/*
 * Turns user-entered node settings into a checked address, validates network limits, and wraps
 * DCMTK's network and association handles so that their owners' destructors free them. A caller
 * first builds a Network, which also applies the limits to DCMTK's global socket time-outs. It
 * then constructs an Association on that network with the contexts to propose; a request that
 * fails throws after freeing whatever DCMTK allocated. Requests go out through send, on a context
 * found with contextFor. The association ends by release or abort, or, if neither was called, by
 * an abort in the destructor. Each failure becomes a platform::Error naming the node and the DCMTK
 * condition.
 */
#include "dicom/component/DcmtkAssociation.h"

#include "dcmtk/dcmnet/dcmtrans.h"
#include "dcmtk/dcmnet/dul.h"
#include "dicom/component/DcmtkText.h"
#include "platform/Error.h"

namespace dicom::component {

namespace {

// The upper bound used by checkedLimits; its error message spells out 3600 as well, so both must
// change together.
constexpr int kMaxTimeoutSeconds = 3600;

}  // namespace

platform::UString NodeAddress::text() const {
    return platform::fromUtf8(remoteAe) + u" at " + platform::fromUtf8(host) + u":" + platform::intToText(port);
}

NodeAddress nodeAddressOf(const platform::UString& localAe, const platform::UString& remoteAe,
                          const platform::UString& address, int port) {
    // The address is trimmed before conversion, so an address of only spaces becomes empty and is
    // rejected just below.
    NodeAddress node{aeTitleOf(localAe, u"The local AE title"), aeTitleOf(remoteAe, u"The node's AE title"),
                     asciiOf(platform::trimmed(address), u"The node's address"), port};
    if (node.host.empty())
        throw platform::Error(u"The DICOM node " + platform::fromUtf8(node.remoteAe) + u" has no address");
    // For example, port 0 or 70000 throws and names the node; ports 1 to 65535 pass.
    if (port < 1 || port > 65535) {
        throw platform::Error(u"The port " + platform::intToText(port) + u" of the DICOM node " + node.text() +
                              u" is not a TCP port");
    }
    return node;
}

NetworkLimits checkedLimits(const NetworkLimits& limits) {
    // For example, a time-out of 0 or 3601 throws, while 1 and 3600 pass. Valid limits come back
    // unchanged; nothing is clamped.
    if (limits.timeoutSeconds < 1 || limits.timeoutSeconds > kMaxTimeoutSeconds) {
        throw platform::Error(u"A DICOM network time-out must be 1 to 3600 seconds, not " +
                              platform::intToText(limits.timeoutSeconds));
    }
    if (limits.maxResponses < 1) {
        throw platform::Error(u"A DICOM response limit must be at least 1, not " +
                              platform::intToText(limits.maxResponses));
    }
    return limits;
}

// These settings are process-wide in DCMTK, so whichever caller set them last decides the
// time-outs of every connection opened afterwards.
void applySocketTimeouts(const NetworkLimits& limits) {
    dcmConnectionTimeout.set(limits.timeoutSeconds);
    dcmSocketSendTimeout.set(limits.timeoutSeconds);
    dcmSocketReceiveTimeout.set(limits.timeoutSeconds);
}

Network::Network(const NetworkLimits& limits, int listenPort) {
    // The time-outs are applied before the network is created, as every operation must do before
    // it opens a connection.
    applySocketTimeouts(limits);
    // A nonzero listenPort makes this network both accept and request associations; 0 makes it a
    // requestor only.
    const OFCondition condition = ASC_initializeNetwork(listenPort ? NET_ACCEPTORREQUESTOR : NET_REQUESTOR, listenPort,
                                                        limits.timeoutSeconds, &network_);
    if (condition.bad()) {
        network_ = nullptr;
        if (listenPort) {
            throw platform::Error(u"Cannot receive DICOM objects on port " + platform::intToText(listenPort) + u": " +
                                  conditionText(condition));
        }
        throw platform::Error(u"Cannot start DICOM networking: " + conditionText(condition));
    }
}

Network::~Network() {
    if (network_) ASC_dropNetwork(&network_);
}

Association::Association(Network& network, NodeAddress node, const std::vector<ProposedContext>& contexts,
                         const NetworkLimits& limits)
    : node_(std::move(node)), timeoutSeconds_(limits.timeoutSeconds) {
    T_ASC_Parameters* parameters = nullptr;
    OFCondition condition = ASC_createAssociationParameters(&parameters, ASC_DEFAULTMAXPDU);
    if (condition.bad()) fail(u"Cannot prepare an association", condition);
    const std::string peer = node_.host + ":" + std::to_string(node_.port);
    ASC_setAPTitles(parameters, node_.localAe.c_str(), node_.remoteAe.c_str(), nullptr);
    ASC_setPresentationAddresses(parameters, "localhost", peer.c_str());
    // Ids start at 1 and step by 2, so three proposed contexts get the ids 1, 3 and 5.
    T_ASC_PresentationContextID id = 1;
    for (const ProposedContext& context : contexts) {
        // The syntaxes are copied because DCMTK's call takes a non-const array, and the context is
        // reached through a const reference.
        std::vector<const char*> syntaxes = context.transferSyntaxes;
        condition = ASC_addPresentationContext(parameters, id, context.abstractSyntax.c_str(), syntaxes.data(),
                                               static_cast<int>(syntaxes.size()));
        if (condition.bad()) {
            // Nothing owns the parameters yet at this point, so they are freed here before the
            // error is thrown.
            ASC_destroyAssociationParameters(&parameters);
            fail(u"Cannot prepare an association", condition);
        }
        id += 2;  // presentation context ids are odd
    }
    // From here the parameters belong to the association, also when the request fails.
    condition = ASC_requestAssociation(network.get(), parameters, &association_, nullptr, nullptr, DUL_NOBLOCK,
                                       timeoutSeconds_);
    if (condition.good()) return;
    // When DCMTK created no association, the parameters are still this code's to free; otherwise
    // they go with the association destroyed below.
    if (!association_) ASC_destroyAssociationParameters(&parameters);
    platform::UString message =
        u"Cannot open an association with the DICOM node " + node_.text() + u": " + conditionText(condition);
    // Only a rejection that left an association to read yields the node's own reason, which then
    // replaces the generic message.
    if (condition == DUL_ASSOCIATIONREJECTED && association_) {
        T_ASC_RejectParameters reject;
        ASC_getRejectParameters(association_->params, &reject);
        OFString reason;
        ASC_printRejectParameters(reason, &reject);
        message =
            u"The DICOM node " + node_.text() + u" refused the association: " + platform::fromUtf8(reason.c_str());
    }
    // The association is cleaned up here because no destructor runs for a constructor that throws.
    if (association_) {
        ASC_dropAssociation(association_);
        ASC_destroyAssociation(&association_);
    }
    throw platform::Error(message);
}

Association::~Association() {
    if (!association_) return;
    // An association ended by neither release nor abort is aborted first, so the node learns it is
    // over before the handle is freed.
    if (!ended_) ASC_abortAssociation(association_);
    ASC_dropAssociation(association_);
    ASC_destroyAssociation(&association_);
}

T_ASC_PresentationContextID Association::contextFor(const std::string& abstractSyntax) const {
    // DCMTK answers 0 when the node accepted no context for the syntax; that case becomes an error
    // naming the service.
    const T_ASC_PresentationContextID id = ASC_findAcceptedPresentationContextID(association_, abstractSyntax.c_str());
    if (id == 0) {
        throw platform::Error(u"The DICOM node " + node_.text() + u" does not accept the service " +
                              platform::fromUtf8(abstractSyntax));
    }
    return id;
}

DIC_US Association::nextMessageId() {
    // Returns the current id and then advances it, so consecutive requests on this association get
    // distinct ids.
    return association_->nextMsgID++;
}

void Association::send(T_ASC_PresentationContextID context, T_DIMSE_Message& message, DcmDataset* dataset,
                       const platform::UString& what) {
    const OFCondition condition =
        DIMSE_sendMessageUsingMemoryData(association_, context, &message, nullptr, dataset, nullptr, nullptr);
    if (condition.bad()) fail(what, condition);
}

void Association::release() {
    // ended_ is set before the release call, so even a release that fails keeps the destructor
    // from aborting; the destructor still drops and destroys the handle.
    ended_ = true;
    const OFCondition condition = ASC_releaseAssociation(association_);
    // A node that has answered everything but does not confirm the release is not worth an error: the work is done.
    (void)condition;
}

void Association::abort() {
    // Calling abort twice, or after release, does nothing.
    if (ended_) return;
    ended_ = true;
    ASC_abortAssociation(association_);
}

void Association::fail(const platform::UString& what, const OFCondition& condition) const {
    throw platform::Error(what + u" with the DICOM node " + node_.text() + u": " + conditionText(condition));
}

}  // namespace dicom::component
