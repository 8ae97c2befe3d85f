// The ODBC declarations, for the data layer's own ODBC code only. Windows' sql.h assumes the Windows types are
// declared first; that is the one reason this backend includes windows.h.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "platform/Text.h"

namespace data::odbc {

// The wide ODBC calls take UTF-16 (Windows' WCHAR, unixODBC's unsigned short): the program's own text type.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC's wide characters must be UTF-16 code units");

inline SQLWCHAR* wide(platform::UString& text) {
    return reinterpret_cast<SQLWCHAR*>(text.data());
}
inline const char16_t* utf16(const SQLWCHAR* text) {
    return reinterpret_cast<const char16_t*>(text);
}

}  // namespace data::odbc
