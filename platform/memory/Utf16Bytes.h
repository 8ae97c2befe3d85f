// UTF-16 text as bytes, the way the registry stores string values and Unicode INI files hold their text. A trailing
// odd byte (a value or file cut short) cannot make a character and is left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Text.h"

namespace platform {

inline UString fromUtf16Bytes(const std::uint8_t* bytes, std::size_t size, bool bigEndian = false) {
    UString text;
    text.reserve(size / 2);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const unsigned high = bigEndian ? bytes[i] : bytes[i + 1];
        const unsigned low = bigEndian ? bytes[i + 1] : bytes[i];
        text.push_back(static_cast<char16_t>((high << 8) | low));
    }
    return text;
}

// Little-endian, with the terminating null that Windows counts in a REG_SZ value's size.
inline std::vector<std::uint8_t> toUtf16LeBytesWithNull(UStringView text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// The text up to its first null character.
inline UString upToNull(UStringView text) {
    return UString(text.substr(0, text.find(u'\0')));
}

}  // namespace platform
