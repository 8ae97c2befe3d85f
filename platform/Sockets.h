// Client TCP connections that never block the program: opening, sending and the server's answers are reported as
// events that the message loop delivers, so that code waiting for an answer waits by processing messages, as it
// waits for everything else. The Windows program uses Winsock; the native tests use a scripted network in which
// the test says what each "server" answers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace platform {

// The Winsock error codes the sockets report; the scripted network reports the same numbers for the same faults.
namespace socket_error {
constexpr int AddressNotValid = 10049;    // WSAEADDRNOTAVAIL: no such address or port (a port outside 1..65535)
constexpr int ConnectionReset = 10054;    // WSAECONNRESET: the server dropped the connection
constexpr int TimedOut = 10060;           // WSAETIMEDOUT: the server never answered the connection request
constexpr int ConnectionRefused = 10061;  // WSAECONNREFUSED: nobody listens on that port
constexpr int HostNotFound = 11001;       // WSAHOST_NOT_FOUND: the host name does not resolve
}  // namespace socket_error

// One client connection. open() only begins connecting: whether it succeeds is told later by onConnect or
// onError, from the message loop, never from inside open(). After an error or the server's close the socket is
// closed and reports nothing more; it may be opened again.
class ClientSocket {
public:
    virtual ~ClientSocket() = default;

    // Where open() connects to: `address` (an IPv4 address in dotted form) when it is not empty, otherwise the
    // address that `host` resolves to.
    UString host;
    UString address;
    int port = 0;

    // The connection is made.
    std::function<void()> onConnect;
    // Bytes have arrived; receive() takes them.
    std::function<void()> onRead;
    // Connecting or the connection failed, with the Winsock error code; the socket is closed when it is called.
    std::function<void(int errorCode)> onError;
    // The server closed the connection (after the last onRead of what it sent).
    std::function<void()> onDisconnect;

    // Begins connecting; a socket that is open is closed first. A port outside 1..65535 or a host name that
    // does not resolve is reported through onError like any other failure to connect.
    virtual void open() = 0;
    // Ends the connection at once; no event of it is delivered afterwards. Closing a closed socket does nothing.
    virtual void close() = 0;
    // Opened and not yet closed, failed or closed by the server (connecting or connected).
    virtual bool active() const = 0;
    virtual bool connected() const = 0;

    // Sends all of `bytes` on the connection; false when not connected or the connection failed.
    virtual bool send(std::string_view bytes) = 0;
    // Every byte that has arrived and was not taken yet (empty when none).
    virtual std::string receive() = 0;
};

class Sockets {
public:
    virtual ~Sockets() = default;
    virtual std::unique_ptr<ClientSocket> createClientSocket() = 0;
};

// True for the ports a connection can be made to.
inline bool isConnectablePort(int port) {
    return port >= 1 && port <= 65535;
}

}  // namespace platform
