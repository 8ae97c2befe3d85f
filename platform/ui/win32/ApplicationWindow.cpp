#include "platform/ui/win32/ApplicationWindow.h"

#include "platform/win32/WideText.h"

namespace ui::win32 {

ApplicationWindow::ApplicationWindow(Application& application) : application_(application) {
    WindowSpec blueprint;
    blueprint.className = u"TApplication";
    blueprint.text = application.title();
    blueprint.style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
    createHandledWindow(*this, blueprint);
}

ApplicationWindow::~ApplicationWindow() {
    destroyHandledWindow(window_);
}

void ApplicationWindow::applicationChanged() {
    SetWindowTextW(window_, platform::win32::wide(application_.title()));
    if (application_.minimized() == minimized_) return;
    minimized_ = application_.minimized();
    Form* main = application_.mainForm();
    HWND mainWindow = main != nullptr ? reinterpret_cast<HWND>(main->windowHandle()) : nullptr;
    // A main form the model hid (minimised into the notification area) stays hidden either way; it is
    // restored when it is shown again.
    if (mainWindow == nullptr || !main->visible()) return;
    ShowWindow(mainWindow, minimized_ ? SW_MINIMIZE : SW_RESTORE);
    if (!minimized_) SetForegroundWindow(mainWindow);
}

std::optional<LRESULT> ApplicationWindow::handleMessage(UINT message, WPARAM, LPARAM) {
    // Closing the application closes its main form, which ends the program.
    if (message == WM_CLOSE) {
        if (Form* main = application_.mainForm()) main->close();
        return 0;
    }
    return std::nullopt;
}

}  // namespace ui::win32
