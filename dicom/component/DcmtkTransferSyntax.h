// The component's transfer syntaxes as DCMTK's, and the lists offered when a transfer syntax is negotiated.
#pragma once

#include <vector>

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcxfer.h"
#include "dicom/ComMvDicom_TLB.h"

namespace dicom::component {

// EXS_Unknown for tsNodeChoice and tsAsIs (keep what the data set has); an error for a number the component does not
// know.
E_TransferSyntax xferOf(TransferSyntax syntax);
// The component's number of DCMTK's transfer syntax; tsNodeChoice for one it has no number for.
TransferSyntax syntaxOf(E_TransferSyntax xfer);

// The transfer syntaxes (UIDs) a receiver accepts, in the order it prefers them: the wanted one first, then every
// syntax a data set can be held in. For the node's choice the encapsulated syntaxes come first, so a node that offers
// an image as it stores it, and uncompressed besides, sends it as stored.
std::vector<const char*> acceptedSyntaxUids(TransferSyntax wanted);

// The transfer syntaxes offered for queries and retrieve requests (uncompressed; every node takes them).
std::vector<const char*> querySyntaxUids();

}  // namespace dicom::component
