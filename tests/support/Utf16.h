// Text as the bytes of a UTF-16 little-endian file, the form Windows' Unicode text files (data links, profiles) take.
#pragma once

#include <string>
#include <string_view>

namespace support {

// Each character as two bytes, low byte first; with the byte-order mark FF FE in front unless asked not to.
inline std::string utf16Le(std::u16string_view text, bool withMark = true) {
    std::string bytes = withMark ? "\xFF\xFE" : "";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

}  // namespace support
