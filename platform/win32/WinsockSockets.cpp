// winsock2.h must come before anything that includes windows.h.
#include "platform/win32/WinsockSockets.h"

#include <windows.h>
#include <winsock2.h>

#include <cstring>
#include <utility>

#include "platform/ui/win32/WindowClasses.h"

namespace platform {

namespace {

// The socket window's messages: Winsock's events of the socket, the end of a name lookup, and a failure found
// in open() that is delivered through the message loop like every other outcome.
constexpr UINT kSelectMessage = WM_USER + 1;
constexpr UINT kLookupMessage = WM_USER + 2;
constexpr UINT kFailureMessage = WM_USER + 3;

// How long a send may wait for room in the system's buffer; requests are small, so this is never reached on a
// connection that works.
constexpr int kSendWaitMs = 5000;

class WinsockClientSocket : public ClientSocket, private ui::win32::WindowHandler {
public:
    explicit WinsockClientSocket(int startError) : startError_(startError) {
        ui::win32::WindowSpec blueprint;
        blueprint.className = u"TKfSocketWindow";
        blueprint.parent = HWND_MESSAGE;
        ui::win32::createHandledWindow(*this, blueprint);
    }
    ~WinsockClientSocket() override {
        close();
        ui::win32::destroyHandledWindow(window_);
    }
    WinsockClientSocket(const WinsockClientSocket&) = delete;
    WinsockClientSocket& operator=(const WinsockClientSocket&) = delete;

    void open() override {
        close();
        active_ = true;
        if (startError_ != 0) return postFailure(startError_);
        if (!isConnectablePort(port)) return postFailure(socket_error::AddressNotValid);
        if (!address.empty()) {
            const unsigned long parsed = inet_addr(toCp1252(address).c_str());
            if (parsed == INADDR_NONE) return postFailure(socket_error::AddressNotValid);
            in_addr target{};
            target.s_addr = parsed;
            return connectTo(target);
        }
        if (trimmed(host).empty()) return postFailure(socket_error::HostNotFound);
        lookup_ =
            WSAAsyncGetHostByName(window_, kLookupMessage, toCp1252(host).c_str(), lookupBuffer_, sizeof lookupBuffer_);
        if (lookup_ == nullptr) postFailure(WSAGetLastError());
    }

    void close() override {
        if (lookup_ != nullptr) WSACancelAsyncRequest(lookup_);
        lookup_ = nullptr;
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
        socket_ = INVALID_SOCKET;
        // Failures posted for this attempt no longer concern anybody.
        ++attempt_;
        active_ = false;
        connected_ = false;
    }

    bool active() const override { return active_; }
    bool connected() const override { return connected_; }

    bool send(std::string_view bytes) override {
        if (!connected_) return false;
        while (!bytes.empty()) {
            const int sent = ::send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0);
            if (sent == SOCKET_ERROR) {
                if (WSAGetLastError() != WSAEWOULDBLOCK || !waitUntilWritable()) return false;
                continue;
            }
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    std::string receive() override {
        std::string bytes;
        if (socket_ == INVALID_SOCKET) return bytes;
        char buffer[8192];
        for (;;) {
            const int got = recv(socket_, buffer, sizeof buffer, 0);
            if (got <= 0) return bytes;  // nothing more for now, the end, or a failure that FD_CLOSE reports
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }

private:
    void attached(HWND window) override { window_ = window; }
    void detached() override { window_ = nullptr; }

    std::optional<LRESULT> handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case kLookupMessage:
                lookedUp(reinterpret_cast<HANDLE>(wParam), WSAGETASYNCERROR(lParam));
                return 0;
            case kSelectMessage:
                socketEvent(static_cast<SOCKET>(wParam), WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
                return 0;
            case kFailureMessage:
                if (wParam == attempt_) fail(static_cast<int>(lParam));
                return 0;
            default:
                return std::nullopt;
        }
    }

    void lookedUp(HANDLE request, int error) {
        if (request != lookup_) return;  // a lookup cancelled by close()
        lookup_ = nullptr;
        if (error != 0) return fail(error);
        const auto* found = reinterpret_cast<const hostent*>(lookupBuffer_);
        if (found->h_addrtype != AF_INET || found->h_addr_list[0] == nullptr) return fail(socket_error::HostNotFound);
        in_addr target{};
        std::memcpy(&target, found->h_addr_list[0], sizeof target);
        connectTo(target);
    }

    void connectTo(const in_addr& target) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (socket_ == INVALID_SOCKET) return postFailure(WSAGetLastError());
        // Also makes the socket non-blocking.
        if (WSAAsyncSelect(socket_, window_, kSelectMessage, FD_CONNECT | FD_READ | FD_CLOSE) == SOCKET_ERROR) {
            return postFailure(WSAGetLastError());
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<u_short>(port));
        to.sin_addr = target;
        if (::connect(socket_, reinterpret_cast<const sockaddr*>(&to), sizeof to) == SOCKET_ERROR) {
            const int error = WSAGetLastError();
            if (error != WSAEWOULDBLOCK) postFailure(error);
        }
    }

    void socketEvent(SOCKET socket, int event, int error) {
        if (socket != socket_ || socket_ == INVALID_SOCKET) return;  // an event of a socket closed since
        switch (event) {
            case FD_CONNECT:
                if (error != 0) return fail(error);
                connected_ = true;
                if (onConnect) onConnect();
                return;
            case FD_READ:
                if (error != 0) return fail(error);
                if (onRead) onRead();
                return;
            case FD_CLOSE: {
                // What the server sent before it closed is handed over first.
                u_long pending = 0;
                if (ioctlsocket(socket_, FIONREAD, &pending) == 0 && pending > 0 && onRead) onRead();
                if (socket != socket_) return;  // the reader closed or reopened the socket
                if (error != 0) return fail(error);
                close();
                if (onDisconnect) onDisconnect();
                return;
            }
            default:
                return;
        }
    }

    void fail(int code) {
        close();
        if (onError) onError(code);
    }

    // A failure found before Winsock could report anything reaches the program through the message loop too.
    void postFailure(int code) { PostMessageW(window_, kFailureMessage, attempt_, static_cast<LPARAM>(code)); }

    bool waitUntilWritable() {
        fd_set writable;
        FD_ZERO(&writable);
        FD_SET(socket_, &writable);
        timeval wait{kSendWaitMs / 1000, (kSendWaitMs % 1000) * 1000};
        return select(0, nullptr, &writable, nullptr, &wait) == 1;
    }

    int startError_;
    HWND window_ = nullptr;
    SOCKET socket_ = INVALID_SOCKET;
    HANDLE lookup_ = nullptr;
    char lookupBuffer_[MAXGETHOSTSTRUCT] = {};
    WPARAM attempt_ = 0;
    bool active_ = false;
    bool connected_ = false;
};

}  // namespace

WinsockSockets::WinsockSockets() {
    WSADATA data;
    startError_ = WSAStartup(MAKEWORD(2, 2), &data);
}

WinsockSockets::~WinsockSockets() {
    if (startError_ == 0) WSACleanup();
}

std::unique_ptr<ClientSocket> WinsockSockets::createClientSocket() {
    return std::make_unique<WinsockClientSocket>(startError_);
}

}  // namespace platform
