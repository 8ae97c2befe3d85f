// The Windows program: installs the Win32 platform and runs the entry.
#include <windows.h>

#include "app/KalvexFloater.h"
#include "platform/win32/Win32Platform.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    platform::Win32Platform platform;
    return app::KalvexFloater();
}
