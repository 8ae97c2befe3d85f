// The component's network operations over DCMTK: C-FIND, C-MOVE with a receiver for the moved objects, C-STORE.
// Every wait is bounded by the limits' time-out, and a Find or Move by their response count.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdatset.h"
#include "dicom/ComMvDicom_TLB.h"
#include "dicom/component/DcmtkAssociation.h"

namespace dicom::component {

using ReceivedDataSets = std::vector<std::unique_ptr<DcmDataset>>;

// The responses of a C-FIND with `query` as the identifier; its Query/Retrieve Level chooses the information model.
ReceivedDataSets findOnNode(const NodeAddress& node, DcmDataset& query, const NetworkLimits& limits);

// Where the objects of a move arrive: the destination AE title the node sends to, the port this computer listens
// on while the move runs, and the transfer syntax the objects are wanted in.
struct MoveReceiver {
    std::string destinationAe;
    int port = 0;
    TransferSyntax syntax = tsNodeChoice;
};

// The objects a C-MOVE with `query` as the identifier brought to `receiver`, in the order they came.
ReceivedDataSets moveFromNode(const NodeAddress& node, DcmDataset& query, const MoveReceiver& receiver,
                              const NetworkLimits& limits);

// C-STORE of `dataset` (its SOP Class and Instance UIDs name it) in `syntax`.
void storeOnNode(const NodeAddress& node, DcmDataset& dataset, TransferSyntax syntax, const NetworkLimits& limits);

}  // namespace dicom::component
