/*
 * Splits an image type at its first " -". The trimmed text before it becomes the name, and the
 * text after it becomes the value. Without a dash, a blank type means all images and any other
 * text is a modality.
 */
#include "dicom/ImageType.h"

namespace dicom {

ImageTypeKey parseImageType(const platform::UString& imageType) {
    ImageTypeKey key;
    const std::size_t dash = imageType.find(u" -");
    if (dash == platform::UString::npos) {
        key.value = platform::trimmed(imageType);
        key.all = key.value.empty();
        key.byModality = !key.all;
        return key;
    }
    key.name = platform::trimmed(platform::UStringView(imageType).substr(0, dash));
    platform::UString rest = imageType.substr(dash + 2);
    if (!rest.empty() && rest.front() == u' ') rest.erase(0, 1);
    key.value = platform::trimmed(rest);
    return key;
}

}  // namespace dicom
