// Asking the update server a question and waiting for the answer: the connection made on demand and kept open,
// one request at a time, the wait by processing window messages until the socket's handlers or a timer set a flag.
#pragma once

#include <functional>
#include <string>

#include "platform/Text.h"

namespace update {

using platform::UString;

// The server version below which the update check does not ask the server and only staged copies count (the
// number of "3.98.0"; the message names 4.00.0).
inline constexpr long long kLowestServerVersion = 3980;

// Processes window messages until `done` holds or `limitMs` has passed (a bound for waits that timers end
// anyway); returns done().
bool waitFor(const std::function<bool()>& done, int limitMs);

// Sends `request` and waits up to 5 seconds for its reply; returns the reply text (field 1 of the reply), or empty
// text on a time-out or failure, which has then been shown. The progress application shows that the program is
// talking to the server meanwhile. The connection stays open.
UString QueryServer(const std::string& request);

// The server's version as a number ("4.01.0" is 4010), asked once per run; 0 when it could not be had. Below
// kLowestServerVersion the user is told, once, that the program needs a newer server.
long long MVGetServerVersion();

}  // namespace update
