// Every in-memory backend in one object, installed for the process while it lives: a native test creates one and
// reaches the desktop, registry, shell, files, system information and the headless widgetset through it.
#pragma once

#include "platform/Platform.h"
#include "platform/memory/MemoryRegistry.h"
#include "platform/memory/MemoryServices.h"
#include "platform/memory/SimulatedDesktop.h"
#include "platform/ui/headless/HeadlessWidgetset.h"

namespace platform {

class MemoryPlatform {
public:
    MemoryPlatform();
    ~MemoryPlatform();

    SimulatedDesktop desktop;
    MemoryRegistry registry;
    RecordingShell shell;
    MemoryFileSystem fileSystem;
    MemorySystemInfo systemInfo;
    ui::HeadlessWidgetset widgetset;

private:
    ServicesScope scope_;
};

}  // namespace platform
