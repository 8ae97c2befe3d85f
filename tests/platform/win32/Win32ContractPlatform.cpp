#include "tests/platform/win32/Win32ContractPlatform.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/win32/WideText.h"

namespace contract {

using platform::win32::wide;

namespace {

struct OpenFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~OpenFile() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

std::runtime_error failure(const char* call, const UString& path) {
    return std::runtime_error(std::string(call) + " failed for " + platform::toUtf8(path) + ", error " +
                              std::to_string(GetLastError()));
}

}  // namespace

std::unique_ptr<ContractPlatform> makeContractPlatform() {
    return std::make_unique<Win32ContractPlatform>();
}

Win32ContractPlatform::Win32ContractPlatform() = default;

Win32ContractPlatform::~Win32ContractPlatform() = default;

platform::WindowHandle Win32ContractPlatform::createWindow(const UString& className, const UString& text,
                                                           platform::WindowHandle parent, bool visible,
                                                           platform::LResult answer) {
    return windows_.create(className, text, parent, visible, answer);
}

std::vector<ReceivedMessage> Win32ContractPlatform::received(platform::WindowHandle window) {
    return windows_.received(window);
}

void Win32ContractPlatform::destroyWindow(platform::WindowHandle window) {
    windows_.destroy(window);
}

platform::WindowHandle Win32ContractPlatform::createHungWindow(const UString& className) {
    return hungWindows_.emplace_back(className).window();
}

UString Win32ContractPlatform::scratchKey() {
    if (!scratchKey_) scratchKey_.emplace();
    return scratchKey_->path();
}

bool Win32ContractPlatform::refuseMachineWrites() {
    if (!scratchKey_) scratchKey_.emplace();
    return scratchKey_->refuseMachineWrites();
}

UString Win32ContractPlatform::scratchFolder() {
    if (!scratchFolder_) scratchFolder_.emplace();
    return scratchFolder_->path();
}

void Win32ContractPlatform::writeFile(const UString& path, const std::vector<unsigned char>& bytes) {
    OpenFile file;
    file.handle = CreateFileW(wide(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file.handle == INVALID_HANDLE_VALUE) throw failure("CreateFileW", path);
    DWORD written = 0;
    if (!WriteFile(file.handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        throw failure("WriteFile", path);
    }
}

UString Win32ContractPlatform::hostPath(const std::string& linuxPath) {
    // Wine's Z: drive is the root of the Linux file system.
    UString path = u"Z:" + platform::fromUtf8(linuxPath);
    for (char16_t& c : path) {
        if (c == u'/') c = u'\\';
    }
    return path;
}

std::optional<std::string> Win32ContractPlatform::readFile(const UString& path) {
    OpenFile file;
    // Sharing writing too, as an editor opening a log that is still being written does.
    file.handle = CreateFileW(wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file.handle == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.handle, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    return bytes;
}

// A plain message loop: the sockets' windows are all this test's thread has to pump.
bool Win32ContractPlatform::processMessagesUntil(const std::function<bool()>& done, int timeoutMs) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (done()) return true;
        if (GetTickCount64() - start >= static_cast<ULONGLONG>(timeoutMs)) return done();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

int Win32ContractPlatform::startLoopbackServer(std::size_t requestBytes, const std::string& reply) {
    return servers_.emplace_back(requestBytes, reply).port();
}

std::string Win32ContractPlatform::receivedByServer(int port) {
    for (win32test::LoopbackServer& server : servers_) {
        if (server.port() == port) return server.received();
    }
    return std::string();
}

int Win32ContractPlatform::closedLoopbackPort() {
    return win32test::unusedLoopbackPort();
}

}  // namespace contract
