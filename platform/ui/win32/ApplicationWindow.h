// The application's own window, as the platform makes one for every program: hidden, of class "TApplication",
// with the application's title as its text, so that other programs (another copy of the program starting) find it. It
// also carries the application's minimised state over to the main form's window.
#pragma once

#include <windows.h>

#include "platform/ui/Application.h"
#include "platform/ui/win32/WindowClasses.h"

namespace ui::win32 {

class ApplicationWindow : private WindowHandler {
public:
    explicit ApplicationWindow(Application& application);
    ~ApplicationWindow() override;
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;

    HWND handle() const { return window_; }

    // Puts the application's title on the window, and minimises or restores the main form's window when the
    // application was minimised or restored.
    void applicationChanged();

private:
    void attached(HWND window) override { window_ = window; }
    void detached() override { window_ = nullptr; }
    std::optional<LRESULT> handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    Application& application_;
    HWND window_ = nullptr;
    // The minimised state the windows were last given.
    bool minimized_ = false;
};

}  // namespace ui::win32
