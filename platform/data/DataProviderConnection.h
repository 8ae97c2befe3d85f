// A connection opened as a DataProvider file asks: the one way the program connects with an OLE DB string.
#pragma once

#include "platform/data/Connection.h"

namespace data {

// Connects `connection` with the OLE DB string of a DataProvider file, translated for the ODBC drivers installed on
// this computer (odbcConnectionRequest, OleDbConnectionString.h), and selects the file's catalogue once connected
// when it names one that the ODBC string cannot carry. Raises platform::Error with the translation's or the
// driver's message (the reason the user is shown) and leaves the connection closed.
void openDataProvider(Connection& connection, platform::UStringView oleDbConnectionString);

}  // namespace data
