// The SQL Server half of the DataProvider translation (odbcConnectionRequest in OleDbConnectionString.h describes
// it): the keys of a SQLOLEDB, SQLNCLI or MSOLEDBSQL string and the driver they go to.
#pragma once

#include "platform/data/OleDbConnectionString.h"
#include "platform/data/OleDbKeys.h"
#include "platform/data/SqlServerDrivers.h"

namespace data {

// `keys` are those of the whole string, whose Provider value (`providerText`) names `provider`.
OdbcConnectionRequest sqlServerConnectionRequest(SqlServerProvider provider, const UString& providerText,
                                                 OleDbKeys& keys, const InstalledDrivers& installed);

}  // namespace data
