// The program's own window classes and the one window procedure they share. Each window hands its messages to
// the WindowHandler it was created with (a control's peer, the application window, the timers' window, the
// tray icon's window); classes are registered on first use under the name the caller gives, so other programs
// see the platform's familiar class names ("TPanel", "TMainFrm", "TApplication").
#pragma once

#include <windows.h>

#include <optional>

#include "platform/Text.h"

namespace ui::win32 {

class WindowHandler {
public:
    virtual ~WindowHandler() = default;
    // The window exists; called from its first message, before CreateWindowEx returns.
    virtual void attached(HWND window) = 0;
    // The window is being destroyed (by its handler or along with its parent); no message follows.
    virtual void detached() = 0;
    // Answers a message, or nothing to leave it to the system's default handling. What a handler throws is
    // kept and thrown again by the code that passed the message on (see PendingFailure.h).
    virtual std::optional<LRESULT> handleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

struct WindowSpec {
    platform::UString className;
    platform::UString text;
    DWORD style = 0;
    DWORD exStyle = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    HWND parent = nullptr;  // the parent of a child window, the owner of a top-level one, or HWND_MESSAGE
};

// Creates a window of `blueprint.className` (registered on first use, with double-clicks) whose messages go to
// `handler`. Throws platform::Error with the system's text when the window cannot be made.
HWND createHandledWindow(WindowHandler& handler, const WindowSpec& blueprint);

// Disconnects the window from its handler and destroys it (nothing happens for a window that is already
// gone).
void destroyHandledWindow(HWND window);

}  // namespace ui::win32
