#include "tests/platform/win32/HungWindow.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/win32/WideText.h"

namespace win32test {

using platform::win32::wide;

HungWindow::HungWindow(const platform::UString& className)
    : className_(className),
      ready_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      release_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (ready_ == nullptr || release_ == nullptr) {
        if (ready_ != nullptr) CloseHandle(ready_);
        if (release_ != nullptr) CloseHandle(release_);
        throw std::runtime_error("CreateEventW failed, error " + std::to_string(GetLastError()));
    }
    thread_ = std::thread([this] { run(); });
    WaitForSingleObject(ready_, INFINITE);
    if (window_ == 0) {
        SetEvent(release_);
        thread_.join();
        CloseHandle(ready_);
        CloseHandle(release_);
        throw std::runtime_error("the hung window could not be made, error " + std::to_string(error_));
    }
}

HungWindow::~HungWindow() {
    SetEvent(release_);
    thread_.join();
    CloseHandle(ready_);
    CloseHandle(release_);
}

void HungWindow::run() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = wide(className_);
    HWND window = nullptr;
    if (RegisterClassW(&windowClass) != 0) {
        // A popup that is never shown: Wine would hand a captioned or shown window to the window manager.
        window = CreateWindowExW(0, wide(className_), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
    }
    error_ = GetLastError();
    window_ = reinterpret_cast<platform::WindowHandle>(window);
    SetEvent(ready_);
    // No message loop: whatever is sent to the window waits until the thread is let go.
    WaitForSingleObject(release_, INFINITE);
    if (window != nullptr) DestroyWindow(window);
    UnregisterClassW(wide(className_), instance);
}

}  // namespace win32test
