// A real TCP server on 127.0.0.1 for the socket contract, on a thread of its own: it takes one connection, reads a
// request of a given length, sends its reply and closes the connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace win32test {

class LoopbackServer {
public:
    // Listens on a free port at once; the thread serves one connection.
    LoopbackServer(std::size_t requestBytes, std::string reply);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string received();

private:
    void serve(std::size_t requestBytes, std::string reply);

    std::uintptr_t listener_;
    int port_ = 0;
    std::mutex mutex_;
    std::string received_;
    std::thread thread_;
};

// A loopback port that was free a moment ago and on which nobody listens.
int unusedLoopbackPort();

}  // namespace win32test
