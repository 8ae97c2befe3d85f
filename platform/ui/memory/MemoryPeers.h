// The in-memory peers. A control's peer logs what it was told and, on a simulated desktop, keeps a window that
// stands for the control as the Win32 realization would: a form is a top-level window of its class with its
// caption as text and its messages going to Form::handleMessage; every other control is a child window of its
// class inside its parent's, with its caption as text. The tray icon's peer keeps what the icon last showed.
#pragma once

#include <vector>

#include "platform/ui/Widgetset.h"

namespace platform {
class SimulatedDesktop;
}

namespace ui {

class MemoryWidgetset;

class MemoryControlPeer : public ControlPeer {
public:
    MemoryControlPeer(MemoryWidgetset& widgetset, Control& control);
    ~MemoryControlPeer() override;
    MemoryControlPeer(const MemoryControlPeer&) = delete;
    MemoryControlPeer& operator=(const MemoryControlPeer&) = delete;

    void update(Property property) override;
    platform::WindowHandle handle() const override { return window_; }

    Control& control() const { return control_; }
    // Every change the control reported, in order.
    const std::vector<Property>& updates() const { return updates_; }
    // Puts the control's visibility on its window and, for a top-level window, the application's minimised
    // state.
    void showWindowState();

private:
    void restackSiblings();

    MemoryWidgetset& widgetset_;
    Control& control_;
    platform::SimulatedDesktop* desktop_ = nullptr;
    platform::WindowHandle window_ = 0;
    bool topLevel_ = false;
    std::vector<Property> updates_;
};

class MemoryTrayIconPeer : public TrayIconPeer {
public:
    explicit MemoryTrayIconPeer(TCoolTrayIcon2& icon) : icon_(icon) {}

    void update() override;

    // What the notification area shows after the last update.
    int updates = 0;
    bool shown = false;
    int shownIndex = -1;
    UString shownHint;

private:
    TCoolTrayIcon2& icon_;
};

}  // namespace ui
