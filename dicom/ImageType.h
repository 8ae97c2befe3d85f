// An image type as the image lists name it: a modality ("IO"), or an attribute's dictionary name, " - " and the
// wanted value ("StudyDate - 20240101"); empty for all images.
#pragma once

#include "platform/Text.h"

namespace dicom {

struct ImageTypeKey {
    bool all = false;         // empty type: every image
    bool byModality = false;  // the type is a modality
    platform::UString name;   // the attribute's dictionary name (trimmed), or empty for a modality
    platform::UString value;  // the modality, or the wanted value (trimmed)
};

ImageTypeKey parseImageType(const platform::UString& imageType);

}  // namespace dicom
