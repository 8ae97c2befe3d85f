// Every in-memory backend in one object, installed for the process while it lives: a native test creates one and
// reaches the desktop, registry, shell, files, system information, the in-memory widgetset and the scripted network
// through it.
#pragma once

#include "platform/Platform.h"
#include "platform/memory/MemoryRegistry.h"
#include "platform/memory/MemoryServices.h"
#include "platform/memory/ScriptedNetwork.h"
#include "platform/memory/SimulatedDesktop.h"
#include "platform/ui/memory/MemoryWidgetset.h"

namespace platform {

class MemoryPlatform {
public:
    // `programFile` is the running program's file, which also names the application window.
    explicit MemoryPlatform(UString programFile = MemorySystemInfo::kTestProgram);
    ~MemoryPlatform();

    SimulatedDesktop desktop;
    MemoryRegistry registry;
    RecordingShell shell;
    MemoryFileSystem fileSystem;
    MemorySystemInfo systemInfo;
    ui::MemoryWidgetset widgetset;
    ScriptedNetwork network;

private:
    ServicesScope scope_;
};

}  // namespace platform
