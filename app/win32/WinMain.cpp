// The Windows program: installs the Win32 platform and runs the entry.
#include <windows.h>

#include "app/KalvexFloater.h"
#include "app/UnexpectedError.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Platform.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    try {
        platform::Win32Platform platform;
        return app::KalvexFloater();
    } catch (...) {
        // The entry shows its own failures; this is the platform failing to be made, and without it the program has
        // no box of its own: the system's plain one tells why the program ends.
        const platform::UString text = app::unexpectedErrorText(std::current_exception());
        MessageBoxW(nullptr, platform::win32::wide(text), L"Fel", MB_OK | MB_ICONERROR);
        return app::kUnexpectedErrorExitCode;
    }
}
