// The ODBC drivers installed on this computer, as the driver manager lists them (SQLDriversW): on Windows the
// drivers registered with odbc32 (under Wine, those of the host's unixODBC), natively unixODBC's odbcinst.ini.
#pragma once

#include <vector>

#include "platform/Text.h"

namespace data::odbc {

// The installed drivers' names ("ODBC Driver 18 for SQL Server", "SQLite3"), in the driver manager's order. Raises
// platform::Error with the driver manager's message when it cannot list them.
std::vector<platform::UString> installedDrivers();

}  // namespace data::odbc
