// The Icon Image Sequence (0088,0200) of a data set: its first frame rendered and scaled down.
#pragma once

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdatset.h"

namespace dicom::component {

// Replaces the data set's Icon Image Sequence with one item holding the first frame scaled to width by height
// pixels, 8 bits per sample: MONOCHROME2 for grey images (windowed by the image's first VOI window, else by its
// range), RGB for colour ones. DCMTK renders the frame, so compressed pixel data works when its codec is registered
// (JPEG, RLE). An image DCMTK cannot render, or sizes outside 1 to 1024, raise platform::Error.
void addIconImageSequence(DcmDataset& dataset, int width, int height);

}  // namespace dicom::component
