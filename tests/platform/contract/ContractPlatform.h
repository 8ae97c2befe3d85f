// The expectations every platform backend must meet are written once, against the platform interfaces, and run
// twice: natively against the in-memory backends and, in the Windows build, against the Win32 backends under Wine.
// Each build provides makeContractPlatform() and the few set-up hooks a test needs beyond the interfaces.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/Sockets.h"
#include "platform/SystemInfo.h"

namespace contract {

using platform::UString;

struct ReceivedMessage {
    platform::MessageId message;
    platform::WParam wParam;
    platform::LParam lParam;
    // The global atom's name read while the message was handled, when lParam named an atom then.
    std::optional<UString> atomName;
};

class ContractPlatform {
public:
    virtual ~ContractPlatform() = default;

    virtual platform::Desktop& desktop() = 0;
    virtual platform::Registry& registry() = 0;
    virtual platform::FileSystem& fileSystem() = 0;
    virtual platform::SystemInfo& systemInfo() = 0;

    // A window the test owns, of the given class and text (a child of `parent` unless it is 0). It records every
    // message sent to it and answers each with `answer`. New windows go on top of their siblings.
    virtual platform::WindowHandle createWindow(const UString& className, const UString& text,
                                                platform::WindowHandle parent, bool visible,
                                                platform::LResult answer = 0) = 0;
    virtual std::vector<ReceivedMessage> received(platform::WindowHandle window) = 0;
    virtual void destroyWindow(platform::WindowHandle window) = 0;
    // A top-level window of another thread (another process in the simulation) that takes no messages while the
    // platform object lives: a program that hangs.
    virtual platform::WindowHandle createHungWindow(const UString& className) = 0;

    // A registry key path (under both roots) that the test may fill; it is removed when the platform object goes.
    virtual UString scratchKey() = 0;
    // Makes later writes under HKEY_LOCAL_MACHINE fail with access denied, where the backend can; returns false
    // where it cannot (the test then skips, saying so).
    virtual bool refuseMachineWrites() = 0;

    // An empty folder for the test's files, with a trailing separator; removed with the platform object.
    virtual UString scratchFolder() = 0;
    // Writes bytes to a file (the INI tests write UTF-16 and 8-bit files byte for byte).
    virtual void writeFile(const UString& path, const std::vector<unsigned char>& bytes) = 0;

    // The bytes of a file, read as another program would while the file may still be open for writing; none when it
    // cannot be read.
    virtual std::optional<std::string> readFile(const UString& path) = 0;
    // Client sockets, and the message loop that delivers their events: processes messages until `done` holds or
    // `timeoutMs` has passed; returns done().
    virtual platform::Sockets& sockets() = 0;
    virtual bool processMessagesUntil(const std::function<bool()>& done, int timeoutMs) = 0;
    // A server on the loopback address 127.0.0.1 for one connection: it takes the connection, reads a request of
    // `requestBytes` bytes, sends `reply` and closes the connection. Returns its port.
    virtual int startLoopbackServer(std::size_t requestBytes, const std::string& reply) = 0;
    // The bytes the server on `port` received (once it has answered).
    virtual std::string receivedByServer(int port) = 0;
    // A loopback port on which nobody listens.
    virtual int closedLoopbackPort() = 0;

    // The path under which this platform reaches a file of the Linux computer that runs the tests (natively the path
    // itself, under Wine the same file through the Z: drive).
    virtual UString hostPath(const std::string& linuxPath) = 0;
};

std::unique_ptr<ContractPlatform> makeContractPlatform();

}  // namespace contract
