#include "platform/ui/win32/WindowClasses.h"

#include <set>

#include "platform/ui/win32/PendingFailure.h"
#include "platform/ui/win32/SystemErrors.h"
#include "platform/win32/WideText.h"

namespace ui::win32 {

using platform::win32::wide;

namespace {

WindowHandler* handlerOf(HWND window) {
    return reinterpret_cast<WindowHandler*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK sharedWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* handler = static_cast<WindowHandler*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(handler));
        if (handler != nullptr) handler->attached(window);
    }
    WindowHandler* handler = handlerOf(window);
    if (handler == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        handler->detached();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        if (const std::optional<LRESULT> answer = handler->handleMessage(message, wParam, lParam)) return *answer;
    } catch (...) {
        keepFailure(std::current_exception());
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Registers the class on its first use in the process. The names are kept because the system refers to a
// class by the name's characters for as long as the class is registered.
void ensureClassRegistered(const platform::UString& className) {
    static std::set<platform::UString> registered;
    if (registered.contains(className)) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Double-clicks are events of the component model; redrawing on resizing keeps centred captions right.
    windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = sharedWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    // The program's icon goes by the platform's resource name; without one the system's stands in.
    windowClass.hIcon = LoadIconW(windowClass.hInstance, L"MAINICON");
    if (windowClass.hIcon == nullptr) windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // No background brush: every window paints all of itself, which keeps it from flickering.
    windowClass.hbrBackground = nullptr;
    windowClass.lpszClassName = wide(*registered.insert(className).first);
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        registered.erase(className);
        throwLastError(u"The window class " + className + u" could not be registered");
    }
}

}  // namespace

HWND createHandledWindow(WindowHandler& handler, const WindowSpec& blueprint) {
    ensureClassRegistered(blueprint.className);
    HWND window = CreateWindowExW(blueprint.exStyle, wide(blueprint.className), wide(blueprint.text), blueprint.style,
                                  blueprint.left, blueprint.top, blueprint.width, blueprint.height, blueprint.parent,
                                  nullptr, GetModuleHandleW(nullptr), &handler);
    if (window == nullptr) {
        rethrowPendingFailure();
        throwLastError(u"The window of class " + blueprint.className + u" could not be created");
    }
    return window;
}

void destroyHandledWindow(HWND window) {
    if (window == nullptr || !IsWindow(window)) return;
    // The handler may be half destroyed already; messages sent while the window goes get the default
    // handling.
    if (WindowHandler* handler = handlerOf(window)) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        handler->detached();
    }
    DestroyWindow(window);
}

}  // namespace ui::win32
