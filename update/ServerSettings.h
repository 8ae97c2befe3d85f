// Where the update server is: one row of the record database's FIELDCOUNTERS whose TABLENAME is the server-row
// key, with the server's host name or IPv4 address in FIELDNAME and its TCP port in COUNTER (0: port 108).
#pragma once

#include "platform/Sockets.h"
#include "platform/Text.h"

namespace update {

using platform::UString;

// The TABLENAME of the server row. Every program of the suite that shares the record database reads the server
// from the same row, so the text never changes.
inline constexpr char16_t kServerRowKey[] = u"MVUpdateServer";

// The port a COUNTER of 0 stands for.
inline constexpr int kDefaultServerPort = 108;

// Reads the server row (asking the user for the server and port, and storing them, when the row is missing) and
// points `socket` at the server, closing it first when it is open: an IPv4 address is used as it is, anything
// else as a host name to look up. The record connection's transaction is committed and a new one begun. A failure
// is shown as an error box and leaves the socket as it was.
void MVLoadServerSettings(platform::ClientSocket& socket);

}  // namespace update
