// One DICOM association with a node, and the network endpoint it runs on; both owned here and closed on every path.
#pragma once

#include <string>
#include <vector>

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmnet/assoc.h"
#include "dcmtk/dcmnet/dimse.h"
#include "dicom/ComMvDicom_TLB.h"

namespace dicom::component {

// Where a request goes: our title, the node's title, its address and port, checked when made.
struct NodeAddress {
    std::string localAe;
    std::string remoteAe;
    std::string host;
    int port = 0;

    // "ORTHANC at 127.0.0.1:4242", for error messages.
    platform::UString text() const;
};

NodeAddress nodeAddressOf(const platform::UString& localAe, const platform::UString& remoteAe,
                          const platform::UString& address, int port);

// Limits as given when they make sense: a time-out of 1 second to 1 hour, at least one response.
NetworkLimits checkedLimits(const NetworkLimits& limits);

// A DCMTK network: a requestor, or with `listenPort` a requestor that also accepts associations there (the receiver
// of a move).
class Network {
public:
    Network(const NetworkLimits& limits, int listenPort = 0);
    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    T_ASC_Network* get() const { return network_; }

private:
    T_ASC_Network* network_ = nullptr;
};

// A presentation context to propose: an abstract syntax (the service) and the transfer syntaxes offered for it.
struct ProposedContext {
    std::string abstractSyntax;
    std::vector<const char*> transferSyntaxes;
};

// An association requested from `node`. The destructor releases it when it ended well (release()), and aborts it
// otherwise, so an error never leaves the node waiting.
class Association {
public:
    Association(Network& network, NodeAddress node, const std::vector<ProposedContext>& contexts,
                const NetworkLimits& limits);
    ~Association();
    Association(const Association&) = delete;
    Association& operator=(const Association&) = delete;

    T_ASC_Association* get() const { return association_; }
    const NodeAddress& node() const { return node_; }
    int timeoutSeconds() const { return timeoutSeconds_; }
    // The accepted presentation context of the service; an error when the node accepted none for it.
    T_ASC_PresentationContextID contextFor(const std::string& abstractSyntax) const;
    DIC_US nextMessageId();
    // Sends a DIMSE request with `dataset` (may be null) on the context; a failure is an error saying `what`.
    void send(T_ASC_PresentationContextID context, T_DIMSE_Message& message, DcmDataset* dataset,
              const platform::UString& what);
    // Ends the association in order.
    void release();
    // Ends it at once (A-ABORT), for a node that misbehaves.
    void abort();

    // An error about this association: "<what> with <node>: <condition>".
    [[noreturn]] void fail(const platform::UString& what, const OFCondition& condition) const;

private:
    NodeAddress node_;
    int timeoutSeconds_;
    T_ASC_Association* association_ = nullptr;
    bool ended_ = false;
};

// Applies the limits to DCMTK's process-wide socket time-outs (connect, send, receive). DCMTK keeps them globally;
// every operation sets them from its own limits before it opens a connection.
void applySocketTimeouts(const NetworkLimits& limits);

}  // namespace dicom::component
