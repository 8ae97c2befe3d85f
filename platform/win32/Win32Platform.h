// Every Win32 backend in one object, installed for the process while it lives. The Windows programs (the main program,
// the stand-in peers, the contract tests) create one at their entry.
#pragma once

#include "platform/Platform.h"
#include "platform/ui/win32/Win32Widgetset.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Services.h"
#include "platform/win32/WinsockSockets.h"

namespace platform {

class Win32Platform {
public:
    Win32Platform();
    ~Win32Platform();

    Win32Desktop desktop;
    Win32Registry registry;
    Win32Shell shell;
    Win32FileSystem fileSystem;
    Win32SystemInfo systemInfo;
    ui::Win32Widgetset widgetset;
    WinsockSockets sockets;

private:
    ServicesScope scope_;
};

}  // namespace platform
