// The program's one text type and the conversions at its edges.
//
// Windows speaks UTF-16 and every length rule of the program (atoms of 255 characters, registry values of 1024,
// window texts read to 127) counts UTF-16 code units, so all texts live in a std::u16string and are converted only
// where they leave the program: UTF-8 for our own files and test output, Windows-1252 for the legacy 8-bit formats.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using UString = std::u16string;
using UStringView = std::u16string_view;

UString fromUtf8(std::string_view utf8);
std::string toUtf8(UStringView text);

// Windows-1252 ("ANSI" on Western European Windows). Characters it cannot hold become '?'.
UString fromCp1252(std::string_view bytes);
std::string toCp1252(UStringView text);

// Delphi's Trim family: removes leading/trailing characters at or below the blank (blanks and control characters).
UString trimmed(UStringView text);
UString trimmedLeft(UStringView text);
UString trimmedRight(UStringView text);

// Upper/lower case for the Latin-1 range and ASCII; other characters are returned unchanged. Enough for the
// identifiers, class names and Swedish words the program compares without regard to case.
char16_t toUpper(char16_t c);
char16_t toLower(char16_t c);
UString upperCase(UStringView text);
UString lowerCase(UStringView text);
bool sameText(UStringView a, UStringView b);  // equal without regard to case

// Position of `needle` in `text` without regard to case, or npos.
std::size_t findText(UStringView text, UStringView needle);

// Replaces every occurrence of `from` (compared without regard to case) by `to`.
UString replaceAllText(UStringView text, UStringView from, UStringView to);

// Decimal integers as Delphi's StrToInt reads them: optional blanks before, optional sign, decimal digits, nothing
// after; the value must fit 32 bits.
std::optional<std::int32_t> parseInt(UStringView text);
UString intToText(long long value);

}  // namespace platform
