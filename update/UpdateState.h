// What the update client shares between the socket's handlers, the requests that wait for them and the update
// check: the text received, the flags the waiting loops watch, the errors the server reported and the cached
// server version. One process-wide record, reset where a request or a check begins.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/Text.h"

namespace update {

using platform::UString;

// The most a reply may hold. A program file of the suite is a few megabytes; a server that sends without end must
// not fill the memory of a 32-bit process.
inline constexpr std::size_t kLongestReplyBytes = 256u * 1024u * 1024u;

struct UpdateState {
    // The bytes of the latest read, or of a collected reply (Windows-1252 on the wire).
    std::string receiveBuffer;
    // The pieces of a wrapped reply collected so far, after its start marker.
    std::string payloadStream;
    // Field 1 of the last accepted reply.
    UString replyText;
    bool replyReceived = false;
    // SocketTimer fired: a QueryServer request got no answer in time.
    bool replyTimedOut = false;
    // UpdateTimer fired: connecting, a request of the update check or a download went silent.
    bool timedOut = false;
    bool socketError = false;
    int socketErrorCode = 0;
    // Error 209 or 210: the server is fetching the version; 212: it has it now; 213 or any other: give up.
    bool serverFetching = false;
    bool serverReady = false;
    bool aborted = false;
    // Every error reply since the last reset, each followed by one carriage return.
    UString errorText;
    // 0 while a download is pending; 1, 2 or 3 once it has been handled.
    int newClientResult = 0;
    // The file the current check is about.
    UString targetPath;
    // The cached answer of MVGetServerVersion; -1 until asked.
    long long serverVersion = -1;
    // The version the server's newest-version reply named, which a downloaded file must carry.
    std::optional<UString> announcedVersion;
    // The most a collected reply may hold before it is given up (kLongestReplyBytes; tests make it smaller).
    std::size_t longestReplyBytes = kLongestReplyBytes;
};

UpdateState& updateState();

// Clears the flags a request or a check waits on (time-outs, socket error, server fetching, server ready,
// aborted, reply received), the error text and the announced version, and sets the new-client result to 0.
void resetCheckFlags();

// Back to the state at the start of a run (the server version not yet asked), for the scope that starts the
// update client.
void resetUpdateState();

}  // namespace update
