// The operating system's folders the toolbox hands out.
#pragma once

#include "platform/Text.h"

namespace toolbox {

// The folder for temporary files, always with a trailing path separator (the batch log and image files go
// there). Raises platform::Error("Unable to generate temporary path") when the system has none to give.
platform::UString MVGetTempFolder();

}  // namespace toolbox
