// The frames of a data set held in a JPEG 2000 transfer syntax, which DCMTK cannot decode itself.
#pragma once

#include <memory>

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdatset.h"

namespace dicom::component {

bool isJpeg2000(E_TransferSyntax xfer);

// A data set holding frame `frame` of `source` (held in a JPEG 2000 transfer syntax) decoded, uncompressed, as its
// only frame, with the image attributes matching what the codestream holds; the other attributes are copied.
// A frame that is not there or does not decode: platform::Error.
std::unique_ptr<DcmDataset> decodedJpeg2000Frame(DcmItem& source, int frame);

}  // namespace dicom::component
