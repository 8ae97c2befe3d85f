#include "tests/platform/win32/TestWindows.h"

#include <windows.h>

#include <stdexcept>

#include "platform/win32/WideText.h"

namespace win32test {

using platform::win32::wide;

namespace {

// The messages one program sends another: the few system messages the program sends by number and every
// message from WM_USER up (application and registered messages). Everything else reaching these windows comes
// from the system itself while it creates, shows or reads them and goes to the default procedure, so that the
// window still behaves as a window (its text, for one, is read through WM_GETTEXT).
bool sentByPrograms(UINT message) {
    return message == WM_NULL || message == WM_CLOSE || message == WM_SYSCOMMAND || message == WM_POWERBROADCAST ||
           message >= WM_USER;
}

// Atoms added by name are numbered from 0xC000; a number below that is an integer atom, which names no text.
std::optional<UString> atomNameIn(LPARAM lParam) {
    if (lParam < 0xC000 || lParam > 0xFFFF) return std::nullopt;
    wchar_t name[256];
    const UINT length = GlobalGetAtomNameW(static_cast<ATOM>(lParam), name, 256);
    if (length == 0) return std::nullopt;
    return platform::win32::fromWide(name, length);
}

LRESULT CALLBACK recordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* window = reinterpret_cast<TestWindows::Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (window == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        window->alive = false;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    }
    if (!sentByPrograms(message)) return DefWindowProcW(hwnd, message, wParam, lParam);
    window->received.push_back({message, wParam, lParam, atomNameIn(lParam)});
    return window->answer;
}

HWND hwnd(platform::WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

}  // namespace

TestWindows::~TestWindows() {
    for (auto& [handle, window] : windows_) {
        if (window->alive) DestroyWindow(hwnd(handle));
    }
    for (auto& [key, name] : classes_) UnregisterClassW(wide(name), GetModuleHandleW(nullptr));
}

void TestWindows::registerClass(const UString& className) {
    const UString key = platform::upperCase(className);
    if (classes_.count(key) != 0) return;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = recordingProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = wide(className);
    if (RegisterClassW(&windowClass) == 0) {
        throw std::runtime_error("RegisterClassW failed for " + platform::toUtf8(className) + ", error " +
                                 std::to_string(GetLastError()));
    }
    classes_.emplace(key, className);
}

platform::WindowHandle TestWindows::create(const UString& className, const UString& text, platform::WindowHandle parent,
                                           bool visible, platform::LResult answer) {
    registerClass(className);
    auto window = std::make_unique<Window>();
    window->answer = answer;
    // Top-level windows are popups shown without activation: Wine hands a captioned or activated window to
    // the window manager, and with none running on the test display it waits two seconds for one when the
    // window goes.
    const DWORD style = parent != 0 ? WS_CHILD : WS_POPUP;
    const HWND created = CreateWindowExW(0, wide(className), wide(text), style, 10, 10, 200, 100, hwnd(parent), nullptr,
                                         GetModuleHandleW(nullptr), window.get());
    if (created == nullptr) {
        throw std::runtime_error("CreateWindowExW failed for " + platform::toUtf8(className) + ", error " +
                                 std::to_string(GetLastError()));
    }
    // The system puts a new child below its siblings; the tests expect every new window on top of its
    // siblings.
    SetWindowPos(created, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (visible ? SWP_SHOWWINDOW : 0));
    const auto handle = reinterpret_cast<platform::WindowHandle>(created);
    windows_[handle] = std::move(window);
    return handle;
}

std::vector<contract::ReceivedMessage> TestWindows::received(platform::WindowHandle window) const {
    const auto found = windows_.find(window);
    return found == windows_.end() ? std::vector<contract::ReceivedMessage>() : found->second->received;
}

void TestWindows::destroy(platform::WindowHandle window) {
    const auto found = windows_.find(window);
    if (found != windows_.end() && found->second->alive) DestroyWindow(hwnd(window));
}

}  // namespace win32test
