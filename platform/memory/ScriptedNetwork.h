// The in-memory network of the native tests: a test sets up "servers" by address and port and says what each one
// does with a connection and with each request: answer in pieces at given moments, close, refuse the connection or
// stay silent. Host names resolve through a table of the test's. Every event reaches the client socket through the
// widgetset's message loop, on its virtual clock, as Winsock's reach a window: never inside open() or send().
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Sockets.h"

namespace platform {

// Bytes a server sends `afterMs` after the piece before (the first piece: after the request arrived).
struct ScriptedPiece {
    int afterMs = 10;
    std::string bytes;
};

// How a server answers a request: the first rule whose text the request contains (any request when the text is
// empty) and that has answers left is used.
struct ScriptedAnswer {
    std::string whenRequestContains;
    std::vector<ScriptedPiece> pieces;
    // The server closes the connection once the pieces are sent (after another 10 ms).
    bool closeAfter = false;
    // How many requests the rule answers; a negative number: every one.
    int times = -1;
};

struct ScriptedServer {
    enum class Behaviour {
        Answers,  // takes connections and answers requests by its rules (a request no rule matches goes unanswered)
        Refuses,  // nobody listens: a connection attempt fails with ConnectionRefused
        Silent,   // the address does not answer at all: the attempt fails with TimedOut after silentConnectMs
    };
    Behaviour behaviour = Behaviour::Answers;
    // How long making a connection takes.
    int connectMs = 10;
    int silentConnectMs = 21'000;
    std::vector<ScriptedAnswer> answers;

    // What happened: connections taken and every request received, in order.
    int connections = 0;
    std::vector<std::string> requests;
};

class ScriptedNetwork : public Sockets {
public:
    ScriptedNetwork();
    ~ScriptedNetwork() override;

    // Host names and the IPv4 addresses they resolve to; a name that is not here does not resolve.
    std::map<UString, UString> hostNames;
    // How long a name lookup takes.
    int lookupMs = 10;
    // Attempts to connect to an address and port without a server are refused.

    // The server at `address` and `port`, made (answering, with no rules) when there is none yet.
    ScriptedServer& server(const UString& address, int port);
    // The server at `address` and `port`, or nullptr.
    ScriptedServer* findServer(const UString& address, int port);

    // The sockets made, in order (for tests that look at what the program did with them).
    std::size_t socketsCreated() const { return created_; }

    std::unique_ptr<ClientSocket> createClientSocket() override;

private:
    std::map<std::pair<UString, int>, std::unique_ptr<ScriptedServer>> servers_;
    std::size_t created_ = 0;
};

}  // namespace platform
