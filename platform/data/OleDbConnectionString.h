// DataProvider files hold OLE DB connection strings; this layer connects through ODBC. This is the translation of
// the one into the other.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/Text.h"

namespace data {

using platform::UString;
using platform::UStringView;

// What a DataProvider file's string asks of an ODBC connection.
struct OdbcConnectionRequest {
    UString connectionString;                                 // for SQLDriverConnect
    std::optional<UString> currentCatalog = std::nullopt;     // to select once connected (MSDASQL's Initial Catalog)
    std::optional<int> connectTimeoutSeconds = std::nullopt;  // "Connect Timeout": how long connecting may wait
    bool operator==(const OdbcConnectionRequest&) const = default;
};

// The installed ODBC drivers' names; asked only for a SQL Server provider.
using InstalledDrivers = std::function<std::vector<UString>()>;

// Translates an OLE DB connection string ("Provider=...;Data Source=...") for ODBC.
//
// Reading: as oleDbPairs (ConnectionStringPairs.h) reads it; keys compare without regard to case and a key given
// twice takes its last value. Unquoted values lose the blanks around them.
//
// By the provider's name before any version suffix (".1"), without regard to case:
//  - SQLOLEDB, SQLNCLI..., MSOLEDBSQL... (SQL Server): "Driver={<driver>}" with the driver chosen from those
//    installed (chooseSqlServerDriver, SqlServerDrivers.h), then, for the keys the file gives:
//      Data Source -> Server, Initial Catalog -> Database, Integrated Security=SSPI -> Trusted_Connection=yes
//      (otherwise User ID -> UID, Password -> PWD), Application Name -> APP, Workstation ID -> WSID,
//      Auto Translate -> AutoTranslate, Current Language -> Language, Network Library -> Network,
//      Network Address -> Address, Initial File Name -> AttachDBFileName, Server SPN -> ServerSPN,
//      Connect Timeout -> connectTimeoutSeconds.
//    Encryption keeps what the file asked under its provider's rules, whatever the driver's own defaults:
//      "Use Encryption for Data" (True/Yes/Mandatory, False/No/Optional, Strict) and "Trust Server Certificate"
//      (True/False); absent, encryption is Optional, except for MSOLEDBSQL19 and later, which encrypt (Mandatory).
//      The older providers (SQLOLEDB, SQLNCLI, MSOLEDBSQL 18) do not check the server's certificate when only the
//      server insists on encryption; MSOLEDBSQL19 does, as driver 18 does. Every driver but "SQL Server" is given
//      Encrypt (no/yes, or strict on driver 18) explicitly; an Optional file of an older provider gets
//      "Encrypt=no;TrustServerCertificate=yes" on driver 18, the one setting of 18 that keeps the older rule (18
//      would otherwise check the certificate of a server that insists on encryption). What a driver cannot carry
//      rules it out: Strict, and an Optional MSOLEDBSQL19 file that does not trust the certificate, need driver 18;
//      any encryption request, a trusted certificate and a Server SPN need Native Client 11.0 or newer.
//    Dropped, as they change nothing on an ODBC connection: Persist Security Info (whether OLE DB hands the
//    password back from an open connection), Use Procedure for Prepare (ignored by every provider since Native
//    Client), Tag with column collation when possible (OLE DB column metadata), DataTypeCompatibility (how OLE DB
//    describes newer types to ADO; this layer reads values itself) and Packet Size (network tuning).
//  - MSDASQL (OLE DB over ODBC): "DSN=<Data Source>" when given, then its "Extended Properties", which are an ODBC
//    string; "User ID" and "Password" become UID and PWD. A key given both ways takes the OLE DB value and the
//    extended properties' one is left out. "Initial Catalog" becomes currentCatalog: MSDASQL selects it once
//    connected, as a DSN's own database differs by driver (SQLite's Database is a file). Integrated Security=SSPI
//    leaves the sign-in to the data source, as MSDASQL does. Connect Timeout as above; Persist Security Info is
//    dropped.
//  - no Provider key at all: the string is already an ODBC string (ADO's own default provider is MSDASQL, which
//    hands such a string to the driver) and comes back unchanged.
//  - any other provider, or an empty one: platform::Error "Provider cannot be found. It may not be properly
//    installed.", ADO's message for a provider it does not know.
// Raises platform::Error, shown to the user as the reason the connection failed:
//  - "Invalid connection string attribute: 'Mode', 'Connect Timeout=soon'" for the keys the translation cannot
//    carry and the values it cannot read (OleDbKeys::requireAllTranslated);
//  - "No ODBC driver for SQL Server is installed. Looked for: ..." naming the drivers in the order looked for;
//  - "'Use Encryption for Data=Strict' needs one of these ODBC drivers: ODBC Driver 18 for SQL Server. Installed:
//    ODBC Driver 17 for SQL Server." when the installed drivers cannot carry what the file asks for.
// Values that ODBC would read differently (holding ";", braces, "=" and the like, or blanks at either end) are
// written in braces (odbcValue), so that a password cannot add keys of its own to the ODBC string.
OdbcConnectionRequest odbcConnectionRequest(UStringView oleDbConnectionString, const InstalledDrivers& installed);

}  // namespace data
