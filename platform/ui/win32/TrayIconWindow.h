// The notification-area icon: the picture the image list holds at the icon's index, the hint as its tooltip
// (lines broken where the hint has a carriage return), and a hidden window that hears the clicks. The icon
// comes back by itself when the taskbar is restarted.
#pragma once

#include <windows.h>

#include "platform/ui/TrayIcon.h"
#include "platform/ui/Widgetset.h"
#include "platform/ui/win32/GdiHandles.h"
#include "platform/ui/win32/WindowClasses.h"

namespace ui::win32 {

class TrayIconWindow : public TrayIconPeer, private WindowHandler {
public:
    explicit TrayIconWindow(TCoolTrayIcon2& icon);
    ~TrayIconWindow() override;
    TrayIconWindow(const TrayIconWindow&) = delete;
    TrayIconWindow& operator=(const TrayIconWindow&) = delete;

    void update() override;

private:
    void attached(HWND window) override { window_ = window; }
    void detached() override { window_ = nullptr; }
    std::optional<LRESULT> handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void remove();

    TCoolTrayIcon2& icon_;
    HWND window_ = nullptr;
    const UINT taskbarCreated_;
    IconHandle picture_;
    // Whether the notification area holds our icon now.
    bool added_ = false;
};

// The hint as the notification area's tooltip takes it: at most 127 characters, never ending in half a
// surrogate pair.
platform::UString trayTip(const platform::UString& hint);

}  // namespace ui::win32
