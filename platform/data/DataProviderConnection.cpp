#include "platform/data/DataProviderConnection.h"

#include "platform/Error.h"
#include "platform/data/OleDbConnectionString.h"
#include "platform/data/odbc/InstalledDrivers.h"
#include "platform/data/odbc/OdbcHandle.h"

namespace data {

void openDataProvider(Connection& connection, platform::UStringView oleDbConnectionString) {
    const OdbcConnectionRequest request =
        odbcConnectionRequest(oleDbConnectionString, [] { return odbc::installedDrivers(); });
    connection.setConnectionString(request.connectionString);
    // The file's own login time-out stands in for ADO's default, as it does for the OLE DB provider.
    if (request.connectTimeoutSeconds) connection.setConnectionTimeout(*request.connectTimeoutSeconds);
    connection.open();
    if (!request.currentCatalog) return;
    // As MSDASQL does: the data source connects to its own database, then the file's catalogue is selected. A
    // driver without catalogues (SQLite) answers with a warning only.
    UString catalog = *request.currentCatalog;
    const auto dbc = static_cast<SQLHDBC>(connection.nativeHandle());
    if (SQL_SUCCEEDED(SQLSetConnectAttrW(dbc, SQL_ATTR_CURRENT_CATALOG, odbc::wide(catalog), SQL_NTS))) return;
    const UString message = odbc::diagnosticText(SQL_HANDLE_DBC, dbc);
    connection.close();
    throw platform::Error(message.empty() ? u"The ODBC driver could not select the catalogue " + catalog : message);
}

}  // namespace data
