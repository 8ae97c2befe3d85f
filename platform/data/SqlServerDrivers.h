// The SQL Server OLE DB providers that DataProvider files name, the ODBC drivers that stand in for them, and which
// installed driver a file gets. The choice is a plain function of the provider and the installed drivers' names, so
// that it can be checked against any machine's list.
#pragma once

#include <optional>
#include <vector>

#include "platform/Text.h"

namespace data {

using platform::UString;
using platform::UStringView;

// The SQL Server providers of OLE DB, by the rules they apply when a connection does not ask for encryption.
enum class SqlServerProvider {
    OleDb,          // SQLOLEDB, the provider that comes with Windows
    NativeClient,   // SQLNCLI, SQLNCLI10, SQLNCLI11
    OleDbDriver18,  // MSOLEDBSQL (version 18)
    OleDbDriver19,  // MSOLEDBSQL19 and later: encrypts by default, checks the certificate whenever it encrypts
};

// The provider a "Provider" value names ("SQLOLEDB.1", "MSOLEDBSQL19.1"; letter case and the version suffix after
// "." do not matter), or none when it is not a SQL Server provider.
std::optional<SqlServerProvider> sqlServerProvider(UStringView provider);

// The ODBC drivers for SQL Server that this program connects through, from the oldest to the newest. For what this
// program asks of a connection, each can do what every older one can.
enum class SqlServerDriver {
    Legacy,          // "SQL Server", the driver that comes with Windows: no encryption settings
    NativeClient11,  // "SQL Server Native Client 11.0"
    Odbc13,          // "ODBC Driver 13 for SQL Server"
    Odbc17,          // "ODBC Driver 17 for SQL Server"
    Odbc18,          // "ODBC Driver 18 for SQL Server": the only one with strict encryption (TDS 8.0)
};

// The name the driver is installed under, as the driver manager lists it.
UStringView sqlServerDriverName(SqlServerDriver driver);

// Whether `installed` (the driver manager's names) holds the driver; names compare without regard to case.
bool sqlServerDriverInstalled(SqlServerDriver driver, const std::vector<UString>& installed);

// The order in which a provider's files take the drivers:
//  - MSOLEDBSQL: the newest first (18, 17, 13, Native Client 11.0, "SQL Server"). These files were written for
//    the current provider, and driver 18 is its ODBC twin; version 19 files may ask for strict encryption, which
//    only driver 18 has.
//  - SQLOLEDB and SQLNCLI: driver 17 first, then 18, 13, Native Client 11.0, "SQL Server". Driver 17 is the newest
//    driver that keeps these providers' rules: without a request for encryption it connects unencrypted, and when
//    the server insists on encryption it does not check the server's certificate, as they did not. Driver 18
//    checks it in that case, so it is used for these files only when 17 is missing, with settings that keep
//    their rules (see OleDbConnectionString.h).
std::vector<SqlServerDriver> sqlServerDriverPreference(SqlServerProvider provider);

// The first driver of the provider's preference that is installed and is `oldest` or newer; none when there is no such
// driver. `oldest` is the oldest driver that can carry what the file asks for (a file that asks for strict encryption
// needs driver 18 whatever its provider prefers).
std::optional<SqlServerDriver> chooseSqlServerDriver(SqlServerProvider provider, const std::vector<UString>& installed,
                                                     SqlServerDriver oldest = SqlServerDriver::Legacy);

}  // namespace data
