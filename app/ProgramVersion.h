// The program's version as it shows it; the build generates the header from the project version, and the version
// resource reads the same header.
#pragma once

#include "resources/Version.h"

namespace app {

inline constexpr char16_t kProgramVersion[] = KF_VERSION_TEXT_U;

}  // namespace app
