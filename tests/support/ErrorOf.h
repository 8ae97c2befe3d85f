// The message of the platform::Error an action raises, or "no error", so that a test can compare messages whole.
#pragma once

#include <functional>
#include <string>

#include "platform/Error.h"

namespace support {

inline std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::Error& error) {
        return platform::toUtf8(error.message());
    }
    return "no error";
}

}  // namespace support
