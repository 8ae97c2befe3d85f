// The stand-in update server: speaks the suite's update protocol on the loopback address, for the end-to-end tests
// and the demo. See README.md beside this file.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "tools/update-server/Connection.h"
#include "tools/update-server/ServerLog.h"
#include "tools/update-server/ServerOptions.h"

namespace {

int listenOnLoopback(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    const int reuse = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(socket, 16) != 0) {
        throw std::runtime_error("port " + std::to_string(port) + ": " + std::strerror(errno));
    }
    return socket;
}

int boundPort(int socket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace updateserver;
    ServerOptions options;
    int listening = -1;
    try {
        options = parseCommandLine(argc, argv);
        withControlFile(options);  // a wrong control file is reported now rather than at the first request
        listening = listenOnLoopback(options.port);
    } catch (const std::exception& error) {
        std::cerr << "update-server: " << error.what() << "\n\n" << usage();
        return 2;
    }
    ServerLog log(options.logFile);
    const int port = boundPort(listening);
    if (!options.portFile.empty()) {
        // Renamed into place, so that a script waiting for the file never reads half of it.
        const std::filesystem::path written = options.portFile.string() + ".new";
        std::ofstream(written) << port << '\n';
        std::filesystem::rename(written, options.portFile);
    }
    log.write("LISTENING 127.0.0.1:" + std::to_string(port) + " serving " + options.folder.string());
    for (;;) {
        const int client = ::accept(listening, nullptr, nullptr);
        if (client < 0) {
            if (errno == EINTR) continue;
            log.write(std::string("ACCEPT FAILED ") + std::strerror(errno));
            return 1;
        }
        std::thread([client, &options, &log] { serveConnection(client, options, log); }).detach();
    }
}
