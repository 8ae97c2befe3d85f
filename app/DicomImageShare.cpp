#include "app/DicomImageShare.h"

namespace app {

int DicomImageCount(const platform::UString& /*personnr*/) {
    return 0;
}

}  // namespace app
