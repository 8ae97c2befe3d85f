// Pictures of a data set through DCMTK's image modules: a frame rendered for display, and the icon's picture.
#pragma once

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdatset.h"
#include "dicom/ComMvDicom_TLB.h"

class DicomImage;

namespace dicom::component {

// A grey image's display window: the data set's first VOI window, else its smallest to its largest value. Colour
// images have none.
void selectDisplayWindow(DicomImage& image);

// Frame `frame` of the image in `dataset` (held in `xfer`), rendered to 8 bits per channel as blue, green, red.
// The image attributes and the pixel data's length are checked first; JPEG 2000 frames are decoded with the
// program's own decoder. Any failure: platform::Error.
DicomPicture renderFrame(DcmItem& dataset, E_TransferSyntax xfer, int frame);

}  // namespace dicom::component
