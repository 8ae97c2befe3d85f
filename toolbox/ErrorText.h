// The text of a caught failure, as the user is shown it after a fixed sentence.
#pragma once

#include <exception>

#include "platform/Error.h"
#include "platform/Text.h"

namespace toolbox {

// The program's own errors carry their UTF-16 text; any other exception's text is taken as UTF-8.
inline platform::UString errorText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const platform::Error*>(&error)) return own->message();
    return platform::fromUtf8(error.what());
}

}  // namespace toolbox
