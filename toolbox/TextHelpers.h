// Small pure functions on texts: fields of separated records, IPv4 addresses and identity numbers without
// their separators.
#pragma once

#include "platform/Text.h"

namespace toolbox {

using platform::UString;
using platform::UStringView;

// The field with the given index (from 0) of `text` split at `separator`, trimmed of blanks and control
// characters. An index past the last field (or a negative one) gives field 0; the field after a trailing
// separator is empty text. "¤"-separated records and the update server's replies are taken apart with it.
UString TokenAt(UStringView text, int index, char16_t separator);

// True when `text` begins with four dot-separated decimal numbers from 0 to 255. What follows a fourth dot is
// not examined, so "10.0.0.1.example" counts; "host.example" and "10.0.0" do not.
bool MVIsIPAddress(UStringView text);

// `text` without any tab, line feed, carriage return, "!", "&", "-", "/" or "\", the rest in order:
// "19121212-1212" gives "191212121212".
UString WithoutSeparators(UStringView text);

}  // namespace toolbox
