// A data set's frames as pictures, and what happens to a data set once its pictures are made.
#pragma once

#include "dicom/ComMvDicom_TLB.h"
#include "platform/ui/Graphics.h"

namespace dicom {

// Frame `frame` as the component renders it, Columns by Rows, every pixel opaque. A failure of the component
// raises platform::Error.
ui::Bitmap renderedFrame(const IDicomDataSet& dataSet, int frame);
// The data set's icon (Icon Image Sequence) as a picture; platform::Error when there is none.
ui::Bitmap iconPicture(const IDicomDataSet& dataSet);

// Bits Stored (0028,0101) as a number; 0 when missing or not a number.
int bitsStoredOf(const IDicomDataSet& dataSet);
// Columns and Rows both above 0.
bool hasPixelDimensions(const IDicomDataSet& dataSet);

// An image of at most 8 bits stored gives up its pixel data once its pictures are cached: Pixel Data becomes one
// byte and the transfer syntax Implicit VR Little Endian. Errors are ignored (the data set keeps its pixels).
void dropPixelData(IDicomDataSet& dataSet);

}  // namespace dicom
