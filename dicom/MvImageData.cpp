// The base record: no image of its own, so its pictures are the no-preview placeholder.
#include "dicom/ImageData.h"
#include "dicom/Placeholders.h"
#include "platform/Error.h"

namespace dicom {

bool MvImageData::GetIconGraphic(ui::Bitmap& OutBmp, int /*Framnr*/, bool /*SaveBitmap*/) {
    return GetGraphic(OutBmp, 0, true);
}

bool MvImageData::GetGraphic(ui::Bitmap& OutBmp, int /*Framnr*/, bool /*SaveBitmap*/) {
    OutBmp = noPreviewPicture();
    return false;
}

bool MvImageData::GetIconGraphic32(ui::Bitmap& OutBmp, int /*Framnr*/, bool /*SaveBitmap*/) {
    return GetGraphic32(OutBmp, 0, true);
}

bool MvImageData::GetGraphic32(ui::Bitmap& OutBmp, int /*Framnr*/, bool /*SaveBitmap*/) {
    OutBmp = noPreviewPicture();
    return false;
}

UString MvImageData::GetLocation() {
    throw platform::AbstractError();
}

UString MvImageData::GetDcmValue(int /*groupId*/, int /*itemId*/) {
    throw platform::AbstractError();
}

bool MvImageData::Store(bool /*silenterrors*/, UString& /*errorres*/) {
    throw platform::AbstractError();
}

bool MvImageData::Delete() {
    throw platform::AbstractError();
}

}  // namespace dicom
