// One client of the stand-in update server: its requests answered as the options (and the control file, read again
// at each request) say, until the client closes the connection or an answer closes it.
#pragma once

#include "tools/update-server/ServerLog.h"
#include "tools/update-server/ServerOptions.h"

namespace updateserver {

// Takes the connected socket over and closes it at the end.
void serveConnection(int socket, const ServerOptions& options, ServerLog& log);

}  // namespace updateserver
