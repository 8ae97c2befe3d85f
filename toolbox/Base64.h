// Base64 as the cipher's stored texts use it: the standard alphabet (A-Z, a-z, 0-9, "+", "/"), "=" filling
// the last group of four, no line breaks. Bytes travel in std::string, as 8-bit texts do everywhere else.
#pragma once

#include <string>
#include <string_view>

namespace toolbox {

// The Base64 text of `bytes`, padded with "=" to a multiple of four characters, on one line.
std::string Base64Encode(std::string_view bytes);

// The bytes that `text` encodes. Strict, because a stored text that is not exactly what we wrote must not
// turn into bytes that merely look plausible: every character must be in the alphabet, and "=" may only end
// the text (one or two of them, completing a group of four). Anything else, a line break included, raises
// platform::Error("Invalid Base64 Character"). A missing final padding is accepted (the length still says how
// many bytes the last group holds), and so are stray low bits in the last character of a short group; a last
// group of a single character cannot hold a byte and is rejected like a bad character.
std::string Base64Decode(std::string_view text);

}  // namespace toolbox
