// The contract platform of the native build: the in-memory backends, each made on its own so that the contract
// tests need neither the widgetset nor an installed platform, and a scratch folder under a fresh temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>

#include "platform/Platform.h"
#include "platform/memory/MemoryRegistry.h"
#include "platform/memory/MemoryServices.h"
#include "platform/memory/ScriptedNetwork.h"
#include "platform/memory/SimulatedDesktop.h"
#include "platform/ui/memory/MemoryWidgetset.h"
#include "tests/platform/contract/ContractPlatform.h"
#include "tests/support/TemporaryFolder.h"

namespace contract {

namespace {

class MemoryContractPlatform : public ContractPlatform {
public:
    // The shell's folders exist, as on Windows, in a temporary folder apart from the scratch folder, whose listing
    // the tests check entry by entry.
    MemoryContractPlatform() {
        const std::filesystem::path common = shellFolders_.path() / "Common Files";
        const std::filesystem::path appData = shellFolders_.path() / "AppData" / "Roaming";
        std::filesystem::create_directories(common);
        std::filesystem::create_directories(appData);
        fileSystem_.commonProgramFiles = platform::fromUtf8(common.string());
        fileSystem_.appData = platform::fromUtf8(appData.string());
    }

    platform::Desktop& desktop() override { return desktop_; }
    platform::Registry& registry() override { return registry_; }
    platform::FileSystem& fileSystem() override { return fileSystem_; }
    platform::SystemInfo& systemInfo() override { return systemInfo_; }

    platform::WindowHandle createWindow(const UString& className, const UString& text, platform::WindowHandle parent,
                                        bool visible, platform::LResult answer) override {
        const platform::WindowHandle window = desktop_.createWindow(
            platform::SimulatedWindowSpec{className, text, parent, visible, desktop_.currentProcess()});
        // CreateWindow puts a new child below its siblings; the contract's windows go on top of theirs.
        if (parent != 0) desktop_.moveToTop(window);
        // The window reads the atom itself, through the desktop, while it handles the message: that is what a
        // receiver does and what the test is to show works.
        desktop_.setHandler(window, [this, window, answer](platform::MessageId message, platform::WParam wParam,
                                                           platform::LParam lParam) {
            ReceivedMessage received{message, wParam, lParam, std::nullopt};
            if (lParam >= 0xC000 && lParam <= 0xFFFF) {
                UString name;
                if (desktop_.globalGetAtomName(static_cast<platform::Atom>(lParam), name, 256) > 0) {
                    received.atomName = name;
                }
            }
            received_[window].push_back(received);
            return answer;
        });
        return window;
    }
    std::vector<ReceivedMessage> received(platform::WindowHandle window) override { return received_[window]; }
    void destroyWindow(platform::WindowHandle window) override { desktop_.destroyWindow(window); }
    platform::WindowHandle createHungWindow(const UString& className) override {
        const platform::ProcessId hung = desktop_.newProcess();
        const platform::WindowHandle window =
            desktop_.createWindow(platform::SimulatedWindowSpec{className, u"", 0, false, hung});
        desktop_.setHandler(window, [](platform::MessageId, platform::WParam, platform::LParam) {
            ADD_FAILURE() << "a hung process handled a message";
            return platform::LResult{0};
        });
        desktop_.setHung(hung, true);
        return window;
    }

    // The in-memory registry goes with this object, so a fixed key is as clean as a fresh one.
    UString scratchKey() override { return u"SOFTWARE\\KalvexFloaterContractTests"; }
    bool refuseMachineWrites() override {
        registry_.refuseWrites(platform::RegistryRoot::LocalMachine);
        return true;
    }

    UString scratchFolder() override { return folder_.withSeparator(); }
    void writeFile(const UString& path, const std::vector<unsigned char>& bytes) override {
        std::ofstream file(std::filesystem::path(platform::toUtf8(path)), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) throw std::runtime_error("cannot write " + platform::toUtf8(path));
    }
    std::optional<std::string> readFile(const UString& path) override {
        std::ifstream file(std::filesystem::path(platform::toUtf8(path)), std::ios::binary);
        if (!file) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    UString hostPath(const std::string& linuxPath) override { return platform::fromUtf8(linuxPath); }

    platform::Sockets& sockets() override { return network_; }
    bool processMessagesUntil(const std::function<bool()>& done, int timeoutMs) override {
        return widgetset_.processMessagesUntil(done, timeoutMs);
    }
    // The scripted network's server answers the request as a whole, in the pieces a real network may cut it into.
    int startLoopbackServer(std::size_t, const std::string& reply) override {
        const int port = nextPort_++;
        platform::ScriptedAnswer answer{"", {}, true, 1};
        for (std::size_t at = 0; at < reply.size(); at += 1000) answer.pieces.push_back({10, reply.substr(at, 1000)});
        network_.server(u"127.0.0.1", port).answers.push_back(answer);
        return port;
    }
    std::string receivedByServer(int port) override {
        std::string received;
        for (const std::string& request : network_.server(u"127.0.0.1", port).requests) received += request;
        return received;
    }
    int closedLoopbackPort() override { return nextPort_++; }

private:
    // The widgetset whose message loop and virtual clock deliver the sockets' events, installed for them.
    ui::MemoryWidgetset widgetset_{u"ContractTests.exe"};
    platform::ScriptedNetwork network_;
    platform::ServicesScope services_{platform::Services{.widgetset = &widgetset_, .sockets = &network_}};
    int nextPort_ = 40000;
    platform::SimulatedDesktop desktop_;
    platform::MemoryRegistry registry_;
    platform::MemoryFileSystem fileSystem_;
    platform::MemorySystemInfo systemInfo_;
    std::map<platform::WindowHandle, std::vector<ReceivedMessage>> received_;
    support::TemporaryFolder folder_;
    support::TemporaryFolder shellFolders_;
};

}  // namespace

std::unique_ptr<ContractPlatform> makeContractPlatform() {
    return std::make_unique<MemoryContractPlatform>();
}

}  // namespace contract
