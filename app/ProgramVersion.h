// The program's version as it shows it; the numbers come from the shared header the version resource also uses.
#pragma once

#include "resources/Version.h"

namespace app {

inline constexpr char16_t kProgramVersion[] = KF_VERSION_TEXT_U;

}  // namespace app
