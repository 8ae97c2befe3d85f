#include "tests/platform/win32/LoopbackServer.h"

#include <winsock2.h>

#include <stdexcept>

namespace win32test {

namespace {

// How long the server waits for the client at each step before it gives up, so that a failing test ends.
constexpr long kServerWaitSeconds = 20;

SOCKET boundLoopbackSocket(int& port) {
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int length = sizeof address;
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == SOCKET_ERROR ||
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == SOCKET_ERROR) {
        closesocket(socket);
        throw std::runtime_error("bind failed");
    }
    port = ntohs(address.sin_port);
    return socket;
}

bool readable(SOCKET socket) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    timeval wait{kServerWaitSeconds, 0};
    return select(0, &set, nullptr, nullptr, &wait) == 1;
}

}  // namespace

LoopbackServer::LoopbackServer(std::size_t requestBytes, std::string reply) {
    const SOCKET listener = boundLoopbackSocket(port_);
    if (listen(listener, 1) == SOCKET_ERROR) {
        closesocket(listener);
        throw std::runtime_error("listen failed");
    }
    listener_ = listener;
    thread_ = std::thread([this, requestBytes, reply = std::move(reply)] { serve(requestBytes, reply); });
}

LoopbackServer::~LoopbackServer() {
    // Closing the listener ends a wait for a connection that never came.
    closesocket(static_cast<SOCKET>(listener_));
    thread_.join();
}

std::string LoopbackServer::received() {
    const std::lock_guard lock(mutex_);
    return received_;
}

void LoopbackServer::serve(std::size_t requestBytes, std::string reply) {
    const SOCKET listener = static_cast<SOCKET>(listener_);
    if (!readable(listener)) return;
    const SOCKET client = accept(listener, nullptr, nullptr);
    if (client == INVALID_SOCKET) return;
    std::string request;
    char buffer[4096];
    while (request.size() < requestBytes && readable(client)) {
        const int got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    {
        const std::lock_guard lock(mutex_);
        received_ = request;
    }
    std::size_t sent = 0;
    while (sent < reply.size()) {
        const int put = send(client, reply.data() + sent, static_cast<int>(reply.size() - sent), 0);
        if (put <= 0) break;
        sent += static_cast<std::size_t>(put);
    }
    shutdown(client, SD_SEND);
    // The client closes its end once it has read everything; then the connection goes.
    while (readable(client) && recv(client, buffer, sizeof buffer, 0) > 0) {
    }
    closesocket(client);
}

int unusedLoopbackPort() {
    int port = 0;
    closesocket(boundLoopbackSocket(port));
    return port;
}

}  // namespace win32test
