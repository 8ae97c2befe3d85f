#include "platform/win32/Win32Platform.h"

namespace platform {

Win32Platform::Win32Platform()
    : widgetset(systemInfo.programFile()),
      scope_(Services{&desktop, &registry, &shell, &fileSystem, &systemInfo, &widgetset, &sockets}) {}

Win32Platform::~Win32Platform() = default;

}  // namespace platform
