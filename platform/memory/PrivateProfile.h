// GetPrivateProfileString's reading of an INI file, apart from the file itself so that its rules can be tested on
// bytes. The rules, checked against the Windows call as Wine gives it:
// - The bytes are UTF-16 little- or big-endian or UTF-8 when they start with that byte-order mark, and
//   Windows-1252 otherwise (also UTF-8 without a mark, and UTF-16 without one, which then matches nothing).
// - Lines end at CR LF, LF or CR. Blanks and tabs around a line, a section name, a key and a value do not count.
// - "[name]" opens a section (text after the "]" is ignored; a line without "]" is no section header). Lines before
//   the first header belong to a section with an empty name.
// - "key=value" splits at the first "="; a line without "=" is a key without value. No line is a comment:
//   ";key=value" is simply the key ";key".
// - Sections and keys compare without regard to case; only the first section of a name is searched, and the
//   first line of a key in it wins.
// - A value in a matching pair of double or single quotes loses them (what is inside keeps its blanks).
// - The value ends at a null character. Bytes that cannot make a whole character (an odd byte at the end of a
//   UTF-16 file) are left out, so a file cut short gives what can be read of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Text.h"

namespace platform {

UString decodeProfileText(std::string_view bytes);

// The value of `key` in `section`, or nothing when the section or key is missing.
std::optional<UString> profileValue(UStringView text, UStringView section, UStringView key);

}  // namespace platform
