// The window that realizes a control. This holds what every control's window does: its text is the caption,
// it paints from the model, and it turns the mouse into the model's events. ChildWindow and FormWindow add
// how their windows are made and placed.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "platform/ui/Application.h"
#include "platform/ui/Widgetset.h"
#include "platform/ui/win32/ControlPainting.h"
#include "platform/ui/win32/FontCache.h"
#include "platform/ui/win32/Hints.h"
#include "platform/ui/win32/ListScrolling.h"
#include "platform/ui/win32/WindowClasses.h"

namespace ui {
class ScrollBox;
}

namespace ui::win32 {

// What the peers share from their widgetset.
struct PeerContext {
    FontCache& fonts;
    Hints& hints;
    Application& application;
    HWND applicationWindow;
};

class ControlWindow : public ControlPeer, protected WindowHandler {
public:
    ~ControlWindow() override;
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    void update(Property property) override;
    platform::WindowHandle handle() const override { return reinterpret_cast<platform::WindowHandle>(window_); }

protected:
    ControlWindow(Control& control, const PeerContext& context);

    // Makes the window; the caption becomes its text.
    void createWindow(WindowSpec blueprint);

    HWND window() const { return window_; }
    Control& control() const { return control_; }
    const PeerContext& context() const { return context_; }
    // Expires when this peer goes; a handler that calls into the model checks it before touching the peer
    // again, because the model may have destroyed the peer meanwhile.
    std::weak_ptr<void> lifetime() const { return lifetime_; }

    virtual void applyBounds() = 0;
    virtual void applyVisible() = 0;
    virtual void applyZOrder() = 0;
    virtual void applyAppearance();
    void applyHint();
    void invalidate();

    void attached(HWND window) override { window_ = window; }
    void detached() override { window_ = nullptr; }
    std::optional<LRESULT> handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint();
    void paintInto(HDC dc);
    bool doubleBuffered() const;
    void setPressed(bool pressed);
    bool insideClient(int x, int y) const;
    LRESULT leftButtonDown(WPARAM keys, LPARAM position, bool doubleClick);
    LRESULT leftButtonUp(WPARAM keys, LPARAM position);
    LRESULT mouseMove(WPARAM keys, LPARAM position);
    LRESULT otherButton(MouseButton button, bool down, WPARAM keys, LPARAM position);
    // A scroll box's bar shows its content's height and position; the bar and the wheel move the content.
    void updateScrollBar();
    void scrollContentTo(int position);

    Control& control_;
    PeerContext context_;
    HWND window_ = nullptr;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    const bool isButton_;
    std::optional<ListScrolling> list_;
    ScrollBox* scrollBox_ = nullptr;
    // The left button went down here and the mouse is captured until it comes up.
    bool leftHeld_ = false;
    // A release inside the window is a click (not after a double-click, which was its own event).
    bool clickArmed_ = false;
    bool pressed_ = false;
};

}  // namespace ui::win32
