#include "platform/memory/ScriptedNetwork.h"

#include <deque>
#include <functional>
#include <iterator>

#include "platform/Platform.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Widgetset.h"

namespace platform {

namespace {

// Events of one socket on the virtual clock: each runs from a timer tick of the message loop at its due time,
// in the order they were scheduled. Closing the socket drops them.
class EventQueue {
public:
    EventQueue() : timer_(nullptr, u"ScriptedSocketEvents", 10, false) {
        timer_.onTimer = [this](Component&) { runDue(); };
    }

    void at(std::uint64_t due, std::function<void()> event) {
        // Kept in time order; events due together stay in the order they were scheduled.
        auto place = events_.end();
        while (place != events_.begin() && std::prev(place)->due > due) --place;
        events_.insert(place, Event{due, std::move(event)});
        rearm();
    }
    void clear() {
        events_.clear();
        timer_.setEnabled(false);
    }
    std::uint64_t now() const { return widgetset().nowMs(); }

private:
    struct Event {
        std::uint64_t due;
        std::function<void()> run;
    };

    void runDue() {
        timer_.setEnabled(false);
        // An event may close the socket (clearing the queue) or schedule more; each is taken off before it runs.
        while (!events_.empty() && events_.front().due <= now()) {
            const std::function<void()> run = std::move(events_.front().run);
            events_.pop_front();
            run();
        }
        rearm();
    }
    void rearm() {
        if (events_.empty()) return;
        const std::uint64_t due = events_.front().due;
        const std::uint64_t current = now();
        timer_.setEnabled(false);
        timer_.setInterval(static_cast<int>(due > current ? due - current : 1));
        timer_.setEnabled(true);
    }

    ui::Timer timer_;
    std::deque<Event> events_;
};

class ScriptedClientSocket : public ClientSocket {
public:
    explicit ScriptedClientSocket(ScriptedNetwork& network) : network_(network) {}

    void open() override {
        close();
        active_ = true;
        const UString target = address.empty() ? resolved() : address;
        const std::uint64_t start = events_.now();
        if (!isConnectablePort(port)) return failAt(start + 1, socket_error::AddressNotValid);
        if (target.empty())
            return failAt(start + static_cast<std::uint64_t>(network_.lookupMs), socket_error::HostNotFound);
        ScriptedServer* server = network_.findServer(target, port);
        const std::uint64_t lookedUp = start + (address.empty() ? static_cast<std::uint64_t>(network_.lookupMs) : 0);
        if (server == nullptr || server->behaviour == ScriptedServer::Behaviour::Refuses) {
            return failAt(lookedUp + 1, socket_error::ConnectionRefused);
        }
        if (server->behaviour == ScriptedServer::Behaviour::Silent) {
            return failAt(lookedUp + static_cast<std::uint64_t>(server->silentConnectMs), socket_error::TimedOut);
        }
        events_.at(lookedUp + static_cast<std::uint64_t>(server->connectMs), [this, server] {
            connected_ = true;
            server_ = server;
            ++server->connections;
            if (onConnect) onConnect();
        });
    }

    void close() override {
        events_.clear();
        active_ = false;
        connected_ = false;
        server_ = nullptr;
        received_.clear();
    }

    bool active() const override { return active_; }
    bool connected() const override { return connected_; }

    bool send(std::string_view bytes) override {
        if (!connected_) return false;
        server_->requests.emplace_back(bytes);
        ScriptedAnswer* rule = matchingRule(*server_, bytes);
        if (rule == nullptr) return true;  // the server keeps quiet
        if (rule->times > 0) --rule->times;
        std::uint64_t due = events_.now();
        for (const ScriptedPiece& piece : rule->pieces) {
            due += static_cast<std::uint64_t>(piece.afterMs > 0 ? piece.afterMs : 1);
            events_.at(due, [this, bytes = piece.bytes] {
                received_ += bytes;
                if (onRead) onRead();
            });
        }
        if (rule->closeAfter) {
            events_.at(due + 10, [this] {
                close();
                if (onDisconnect) onDisconnect();
            });
        }
        return true;
    }

    std::string receive() override { return std::exchange(received_, std::string()); }

private:
    static ScriptedAnswer* matchingRule(ScriptedServer& server, std::string_view request) {
        for (ScriptedAnswer& rule : server.answers) {
            if (rule.times == 0) continue;
            if (rule.whenRequestContains.empty() || request.find(rule.whenRequestContains) != std::string_view::npos) {
                return &rule;
            }
        }
        return nullptr;
    }

    UString resolved() const {
        const auto found = network_.hostNames.find(host);
        return found == network_.hostNames.end() ? UString() : found->second;
    }

    void failAt(std::uint64_t due, int code) {
        events_.at(due, [this, code] {
            close();
            if (onError) onError(code);
        });
    }

    ScriptedNetwork& network_;
    EventQueue events_;
    bool active_ = false;
    bool connected_ = false;
    ScriptedServer* server_ = nullptr;
    std::string received_;
};

}  // namespace

ScriptedNetwork::ScriptedNetwork() = default;
ScriptedNetwork::~ScriptedNetwork() = default;

ScriptedServer& ScriptedNetwork::server(const UString& address, int port) {
    std::unique_ptr<ScriptedServer>& server = servers_[{address, port}];
    if (!server) server = std::make_unique<ScriptedServer>();
    return *server;
}

ScriptedServer* ScriptedNetwork::findServer(const UString& address, int port) {
    const auto found = servers_.find({address, port});
    return found == servers_.end() ? nullptr : found->second.get();
}

std::unique_ptr<ClientSocket> ScriptedNetwork::createClientSocket() {
    ++created_;
    return std::make_unique<ScriptedClientSocket>(*this);
}

}  // namespace platform
