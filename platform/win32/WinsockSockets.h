// Client sockets through Winsock in its window-message mode: each socket has a hidden message-only window to
// which WSAAsyncSelect and WSAAsyncGetHostByName report, so that connecting, name lookups and arriving data reach
// the program through its message loop and nothing waits on the network.
#pragma once

#include "platform/Sockets.h"

namespace platform {

class WinsockSockets : public Sockets {
public:
    // Starts Winsock for the process (WSAStartup) and ends it with the object; a Winsock that cannot start makes
    // every later open() report the failure.
    WinsockSockets();
    ~WinsockSockets() override;
    WinsockSockets(const WinsockSockets&) = delete;
    WinsockSockets& operator=(const WinsockSockets&) = delete;

    std::unique_ptr<ClientSocket> createClientSocket() override;

private:
    int startError_ = 0;
};

}  // namespace platform
