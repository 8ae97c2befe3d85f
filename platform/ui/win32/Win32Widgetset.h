// The component model realized as real windows: every control is a window of its platform class name, painted
// from the model; forms are top-level windows; the application has its hidden "TApplication" window; timers,
// the message loop, popup menus, the tray icon and the modal dialogs use the system's own means.
#pragma once

#include "platform/ui/Widgetset.h"
#include "platform/ui/win32/ApplicationWindow.h"
#include "platform/ui/win32/FontCache.h"
#include "platform/ui/win32/Hints.h"
#include "platform/ui/win32/MessageLoop.h"

namespace ui {

class Win32Widgetset : public Widgetset {
public:
    explicit Win32Widgetset(const platform::UString& programFile);
    ~Win32Widgetset() override;
    Win32Widgetset(const Win32Widgetset&) = delete;
    Win32Widgetset& operator=(const Win32Widgetset&) = delete;

    std::unique_ptr<ControlPeer> createPeer(Control& control) override;
    std::unique_ptr<TrayIconPeer> createTrayIconPeer(TCoolTrayIcon2& icon) override;
    void popup(PopupMenu& menu, Point screen) override;
    void applicationChanged() override;

    std::uint64_t nowMs() override { return win32::MessageLoop::nowMs(); }
    int startTimer(Timer& timer, int intervalMs) override { return loop_.startTimer(timer, intervalMs); }
    void stopTimer(int id) override { loop_.stopTimer(id); }
    void processMessages() override { loop_.processMessages(); }
    bool processMessagesUntil(const std::function<bool()>& done, int timeoutMs) override {
        return loop_.processMessagesUntil(done, timeoutMs);
    }
    void runMessageLoop() override { loop_.run(); }
    void wakeMainThread() override { loop_.wake(); }
    void sleep(int ms) override { win32::MessageLoop::sleep(ms); }

    int textWidth(const Font& font, const UString& text) override { return fonts_.textWidth(font, text); }
    int lineHeight(const Font& font) override { return fonts_.lineHeight(font); }
    void drawText(Bitmap& target, const Font& font, Point at, const UString& text) override;

    ModalResult showMessageDialog(const MessageDialogRequest& request, const DialogTexts& texts) override;
    bool showInputQuery(const UString& caption, const UString& prompt, UString& value) override;

    // The hidden application window.
    platform::WindowHandle applicationWindow() const override {
        return reinterpret_cast<platform::WindowHandle>(applicationWindow_.handle());
    }

private:
    // The window a modal box belongs to: the main form while it is on the screen, else the application's.
    HWND dialogOwner();

    win32::FontCache fonts_;
    win32::Hints hints_;
    win32::ApplicationWindow applicationWindow_;
    win32::MessageLoop loop_;
};

}  // namespace ui
