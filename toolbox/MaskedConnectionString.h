// A connection string fit to be shown: the password's value is replaced. Connection strings are built from
// deciphered credentials, which must not appear in clear in a message box (or a screenshot of one sent to support).
#pragma once

#include "platform/Text.h"

namespace toolbox {

// `connectionString` with the value of every "Pwd" or "Password" key, in any letter case, replaced by
// kMaskedPassword unless it is empty; the rest unchanged. The string may be ODBC (values in braces) or OLE DB
// (values in quotes), and is read both ways (data::odbcPairs, data::oleDbPairs): whatever either reading takes for
// a password's value is hidden, so that no value before it, opening with a quote or a brace, can hide it.
platform::UString maskedConnectionString(platform::UStringView connectionString);

inline constexpr platform::UStringView kMaskedPassword = u"*****";

}  // namespace toolbox
