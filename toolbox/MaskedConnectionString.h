// A connection string fit to be shown: the password's value is replaced. Connection strings are built from
// deciphered credentials, which must not appear in clear in a message box (or a screenshot of one sent to support).
#pragma once

#include "platform/Text.h"

namespace toolbox {

// `connectionString` (ODBC or OLE DB: "key=value" parts separated by ";", values possibly in braces or quotes) with
// the value of every "Pwd" or "Password" key, in any letter case, replaced by kMaskedPassword unless it is empty;
// the rest unchanged.
platform::UString maskedConnectionString(platform::UStringView connectionString);

inline constexpr platform::UStringView kMaskedPassword = u"*****";

}  // namespace toolbox
