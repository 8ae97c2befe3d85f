// The edge between the program's UTF-16 text and the Win32 wide calls. wchar_t is 16 bits on Windows, so
// texts pass as they are; characters coming back are copied by value rather than reinterpreted in place.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Text.h"

namespace platform::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the Win32 wide calls take UTF-16");

inline const wchar_t* wide(const UString& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// The first `length` characters of a buffer the system filled.
inline UString fromWide(const wchar_t* text, std::size_t length) {
    return UString(text, text + length);
}

// A buffer of `chars` characters for a call that fills one; never empty, so that data() is always a valid
// target even when the caller asks for a buffer of no characters.
inline std::vector<wchar_t> wideBuffer(int chars) {
    return std::vector<wchar_t>(chars > 0 ? chars : 1, L'\0');
}

}  // namespace platform::win32
