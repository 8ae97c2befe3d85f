// Pictures of a data set through DCMTK's image modules: a frame rendered for display, and the icon's picture.
#pragma once

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdatset.h"
#include "dicom/ComMvDicom_TLB.h"

namespace dicom::component {

// Frame `frame` of the image in `dataset` (held in `xfer`), rendered to 8 bits per channel as blue, green, red.
// The image attributes and the pixel data's length are checked first; JPEG 2000 frames are decoded with the
// program's own decoder. Any failure: platform::Error.
DicomPicture renderFrame(DcmItem& dataset, E_TransferSyntax xfer, int frame);

}  // namespace dicom::component
