// The contract platform of the Windows build: the Win32 backends, with real windows the test owns, scratch
// keys in the real registry and a scratch folder under the temporary-files folder.
#pragma once

#include <list>
#include <optional>

#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Services.h"
#include "platform/win32/WinsockSockets.h"
#include "tests/platform/contract/ContractPlatform.h"
#include "tests/platform/win32/HungWindow.h"
#include "tests/platform/win32/LoopbackServer.h"
#include "tests/platform/win32/ScratchFolder.h"
#include "tests/platform/win32/ScratchKey.h"
#include "tests/platform/win32/TestWindows.h"

namespace contract {

class Win32ContractPlatform : public ContractPlatform {
public:
    Win32ContractPlatform();
    ~Win32ContractPlatform() override;

    platform::Desktop& desktop() override { return desktop_; }
    platform::Registry& registry() override { return registry_; }
    platform::FileSystem& fileSystem() override { return fileSystem_; }
    platform::SystemInfo& systemInfo() override { return systemInfo_; }

    platform::WindowHandle createWindow(const UString& className, const UString& text, platform::WindowHandle parent,
                                        bool visible, platform::LResult answer) override;
    std::vector<ReceivedMessage> received(platform::WindowHandle window) override;
    void destroyWindow(platform::WindowHandle window) override;
    platform::WindowHandle createHungWindow(const UString& className) override;

    UString scratchKey() override;
    bool refuseMachineWrites() override;

    UString scratchFolder() override;
    void writeFile(const UString& path, const std::vector<unsigned char>& bytes) override;
    std::optional<std::string> readFile(const UString& path) override;
    UString hostPath(const std::string& linuxPath) override;

    platform::Sockets& sockets() override { return sockets_; }
    bool processMessagesUntil(const std::function<bool()>& done, int timeoutMs) override;
    int startLoopbackServer(std::size_t requestBytes, const std::string& reply) override;
    std::string receivedByServer(int port) override;
    int closedLoopbackPort() override;

private:
    platform::Win32Desktop desktop_;
    platform::Win32Registry registry_;
    platform::Win32FileSystem fileSystem_;
    platform::Win32SystemInfo systemInfo_;
    platform::WinsockSockets sockets_;
    std::list<win32test::LoopbackServer> servers_;

    win32test::TestWindows windows_;
    std::list<win32test::HungWindow> hungWindows_;
    std::optional<win32test::ScratchKey> scratchKey_;
    std::optional<win32test::ScratchFolder> scratchFolder_;
};

}  // namespace contract
