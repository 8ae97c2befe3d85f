// The message a failing image source gives while the other sources go on.
#pragma once

#include <exception>

#include "dicom/ImageData.h"

namespace dicom {

// "Det gick inte att ansluta till DICOM-servern: " with the server's address and title, the error and the warning
// that the patient may have more images. A folder has neither: it is named by its folder and its display name.
UString sourceFailureMessage(const ImageHandler& source, const std::exception& error);

// Shows the message: through the fetch thread when the operation runs on it, as an error box otherwise.
void reportSourceFailure(const ImageHandler& source, const std::exception& error, ImageFetchThread* thread);

}  // namespace dicom
