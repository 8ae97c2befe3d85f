// The process's platform services. The Windows program installs the Win32 backends at its entry; native tests
// install the in-memory ones (platform/memory/MemoryPlatform.h) for the duration of a test.
#pragma once

#include "platform/Desktop.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/Sockets.h"
#include "platform/SystemInfo.h"

namespace ui {
class Widgetset;
}

namespace platform {

struct Services {
    Desktop* desktop = nullptr;
    Registry* registry = nullptr;
    Shell* shell = nullptr;
    FileSystem* fileSystem = nullptr;
    SystemInfo* systemInfo = nullptr;
    ui::Widgetset* widgetset = nullptr;
    Sockets* sockets = nullptr;
};

// Installs `services` for the process and restores the previous ones when it goes out of scope.
class ServicesScope {
public:
    explicit ServicesScope(const Services& services);
    ~ServicesScope();
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

private:
    Services previous_;
};

// Each accessor aborts the process with a clear message when its service was never installed: that is a wiring
// fault of the program, not a condition to handle.
Desktop& desktop();
Registry& registry();
Shell& shell();
FileSystem& fileSystem();
SystemInfo& systemInfo();
ui::Widgetset& widgetset();
Sockets& sockets();

}  // namespace platform
