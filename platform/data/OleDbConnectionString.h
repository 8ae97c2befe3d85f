// DataProvider files hold OLE DB connection strings; this layer connects through ODBC. One function maps the one to
// the other.
#pragma once

#include "platform/Text.h"

namespace data {

// Turns an OLE DB connection string ("Provider=...;Data Source=...") into an ODBC connection string.
//
// Reading: pairs "key=value" separated by ";"; keys compare without regard to case and a key given twice takes
// its last value (the toolbox appends credentials it found elsewhere after the file's own keys); a value may be
// quoted with " or ' (a doubled quote inside is one quote) and may then hold ";".
//
// Mapping, by the provider's name before any version suffix (".1"), without regard to case:
//  - SQLOLEDB, SQLNCLI..., MSOLEDBSQL... (SQL Server):
//      "Driver={ODBC Driver 17 for SQL Server};Server=<Data Source>;Database=<Initial Catalog>" followed by
//      ";Trusted_Connection=yes" when "Integrated Security" is "SSPI", otherwise ";UID=<User ID>;PWD=<Password>".
//      A key absent from the OLE DB string is left out of the result.
//  - MSDASQL (OLE DB over ODBC): its "Extended Properties", unquoted, are the ODBC string; without them
//      "DSN=<Data Source>". "User ID" and "Password", when present, become UID and PWD and replace any UID and PWD
//      that the extended properties hold.
//  - no Provider key at all: the string is already an ODBC string (ADO's own default provider is MSDASQL, which
//      hands such a string to the driver) and comes back unchanged.
//  - any other provider, or an empty one: platform::Error "Provider cannot be found. It may not be properly
//      installed.", ADO's message for a provider it does not know.
// Values that ODBC would read differently (holding ";", braces, "=" and the like, or blanks at either end) are
// written in braces, so that a password cannot add keys of its own to the ODBC string.
platform::UString odbcConnectionString(platform::UStringView oleDbConnectionString);

}  // namespace data
