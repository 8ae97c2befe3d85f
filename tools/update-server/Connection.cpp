#include "tools/update-server/Connection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/Text.h"
#include "tools/update-server/Protocol.h"
#include "tools/update-server/ServedFiles.h"

namespace updateserver {
namespace {

// Long enough that a client on the same computer takes the parts of a file reply in separate reads: a reply whose
// opening and end markers came in one read would not be taken for a file.
constexpr auto kSeparateReads = std::chrono::milliseconds(300);

std::string utf8(std::string_view windows1252) {
    return platform::toUtf8(platform::fromCp1252(windows1252));
}
std::string windows1252(std::string_view utf8) {
    return platform::toCp1252(platform::fromUtf8(utf8));
}

void pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

class Connection {
public:
    Connection(int socket, const ServerOptions& options, ServerLog& log)
        : socket_(socket), options_(options), log_(log) {}
    ~Connection() { ::close(socket_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void run() {
        log_.write("CONNECTED");
        RequestReader reader;
        char buffer[4096];
        for (;;) {
            const ssize_t received = ::recv(socket_, buffer, sizeof buffer, 0);
            if (received <= 0) break;
            reader.append(std::string_view(buffer, static_cast<std::size_t>(received)));
            while (const std::optional<Request> request = reader.next()) {
                if (!answer(*request)) {
                    log_.write("CLOSED by the server");
                    return;
                }
            }
        }
        log_.write("CLOSED");
    }

private:
    // The options as they are now; a control file that cannot be read as options is reported and left out.
    ServerOptions currentOptions() {
        try {
            return withControlFile(options_);
        } catch (const std::invalid_argument& error) {
            log_.write(std::string("CONTROL FILE IGNORED ") + error.what());
            return options_;
        }
    }

    // False when the connection is to end (the answer closes it, or the client went away).
    bool answer(const Request& request) {
        std::string text = request.kind;
        for (const std::string& field : request.fields) text += ":" + field;
        log_.write("REQUEST " + utf8(text));
        const ServerOptions now = currentOptions();
        const bool known =
            (request.kind == "GETSERVERVERSION" && request.fields.size() == 2) ||
            ((request.kind == "GETNEWVERSION" || request.kind == "GETNEWCLIENT") && request.fields.size() == 3);
        if (!known) return sendAnswer(std::string(kInvalidInput), "Invalid input!");
        const Behaviour& behaviour = request.kind == "GETSERVERVERSION" ? now.onServerVersion
                                     : request.kind == "GETNEWVERSION"  ? now.onNewVersion
                                                                        : now.onNewClient;
        switch (behaviour.answer) {
            case Answer::Silent:
                log_.write("ANSWER NOTHING");
                return true;
            case Answer::InvalidInput:
                return sendAnswer(std::string(kInvalidInput), "Invalid input!");
            case Answer::Error:
                return sendError(now, behaviour.errorText);
            case Answer::Fetching:
                if (!fetched_) return fetch(now);
                break;
            case Answer::Reply:
            case Answer::Cut:
                break;
        }
        if (request.kind == "GETSERVERVERSION") {
            return sendAnswer(textReply("RETSERVERVERSION", windows1252(now.serverVersion), now.wrap),
                              "RETSERVERVERSION " + now.serverVersion);
        }
        const std::optional<ServedFile> file = findServedFile(now, request.fields[0]);
        if (!file) return sendError(now, "202 Filen " + utf8(request.fields[0]) + " finns inte på servern");
        if (request.kind == "GETNEWVERSION") {
            if (!file->version) return sendError(now, "203 Filen " + file->name + " har ingen version");
            return sendAnswer(textReply("RETNEWVERSION", *file->version, now.wrap),
                              "RETNEWVERSION " + utf8(*file->version) + " (" + file->name + ", " +
                                  std::to_string(file->bytes.size()) + " bytes)");
        }
        return sendFile(now, *file, behaviour.answer == Answer::Cut);
    }

    // The fetching code at once, 212 once the server "has" the version; the next version request is answered.
    bool fetch(const ServerOptions& now) {
        if (!sendError(now, now.fetchingCode + " Servern hämtar den begärda versionen")) return false;
        pause(std::chrono::milliseconds(now.fetchingMs));
        fetched_ = true;
        return sendError(now, "212 Servern har nu den begärda versionen");
    }

    bool sendFile(const ServerOptions& now, const ServedFile& file, bool cut) {
        const FileReply reply = fileReply(encipheredForTheWire(file.bytes));
        if (!send(reply.opening)) return false;
        pause(kSeparateReads);
        const std::size_t end = cut ? reply.payload.size() / 2 : reply.payload.size();
        const std::size_t pieceSize = now.pieceSize == 0 ? end : now.pieceSize;
        std::size_t pieces = 0;
        for (std::size_t at = 0; at < end; at += pieceSize, ++pieces) {
            if (pieces != 0) pause(std::chrono::milliseconds(now.pieceDelayMs));
            if (!send(std::string_view(reply.payload).substr(at, std::min(pieceSize, end - at)))) return false;
        }
        if (cut) {
            log_.write("ANSWER CUT " + file.name + " after " + std::to_string(end) + " of " +
                       std::to_string(reply.payload.size()) + " bytes");
            return false;
        }
        pause(kSeparateReads);
        if (!send(reply.closing)) return false;
        log_.write("ANSWER FILE " + file.name + " " + std::to_string(file.bytes.size()) + " bytes in " +
                   std::to_string(pieces) + " piece(s)");
        return true;
    }

    bool sendError(const ServerOptions& now, const std::string& codeAndText) {
        return sendAnswer(errorReply(windows1252(codeAndText), now.wrap), "ERROR " + codeAndText);
    }

    bool sendAnswer(const std::string& bytes, const std::string& whatForTheLog) {
        log_.write("ANSWER " + whatForTheLog);
        return send(bytes);
    }

    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) {
                log_.write("SEND FAILED, the client went away");
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    int socket_;
    const ServerOptions& options_;
    ServerLog& log_;
    bool fetched_ = false;  // this connection has had its fetching answer
};

}  // namespace

void serveConnection(int socket, const ServerOptions& options, ServerLog& log) {
    Connection(socket, options, log).run();
}

}  // namespace updateserver
