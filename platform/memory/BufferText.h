// What a Win32 call that fills a caller's buffer of `bufferChars` characters leaves there: the text cut so that it
// fits with its terminating null, so at most bufferChars - 1 characters, and nothing for a buffer of no size.
#pragma once

#include <algorithm>

#include "platform/Text.h"

namespace platform {

inline UString textThroughBuffer(UStringView text, int bufferChars) {
    if (bufferChars <= 0) return UString();
    return UString(text.substr(0, std::min(text.size(), static_cast<std::size_t>(bufferChars - 1))));
}

}  // namespace platform
