// The DICOM sources' share of a patient's image count.
#pragma once

#include "platform/Text.h"

namespace app {

// The number of images the configured DICOM servers and folders hold for `personnr` (as KUNDER stores it). The
// program does not reach any DICOM source yet, so no source is configured and the share is 0; the image manager
// that fans out over the sources takes this function's place once it exists. It is deliberately a real answer
// ("no DICOM images"), not an estimate: the image box then shows what PATBILDER holds.
int DicomImageCount(const platform::UString& personnr);

}  // namespace app
