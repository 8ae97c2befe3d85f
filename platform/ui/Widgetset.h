// The backend that realizes the component model: a peer per control and tray icon, popup menus, the message loop
// with its clock and timers, and the modal dialogs. Win32 realizes them as real windows; the in-memory backend
// keeps state only, runs a virtual clock and answers dialogs from a script.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrayIcon.h"

namespace ui {

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void update(Property property) = 0;
    virtual platform::WindowHandle handle() const = 0;
};

class TrayIconPeer {
public:
    virtual ~TrayIconPeer() = default;
    // Icon, hint or visibility changed.
    virtual void update() = 0;
};

// A backend's destructor starts with application().destroyForms(): the forms' timers and peers need the whole
// backend while they go.
class Widgetset {
public:
    explicit Widgetset(const UString& programFile) : application_(programFile) { application_.widgetset_ = this; }
    virtual ~Widgetset() = default;

    Application& application() { return application_; }

    virtual std::unique_ptr<ControlPeer> createPeer(Control& control) = 0;
    virtual std::unique_ptr<TrayIconPeer> createTrayIconPeer(TCoolTrayIcon2& icon) = 0;
    virtual void popup(PopupMenu& menu, Point screen) = 0;

    // The application changed its title or was minimised or restored.
    virtual void applicationChanged() = 0;
    // The application's own window ("TApplication"), which other programs are given to know this one by; 0 while
    // the backend has none.
    virtual platform::WindowHandle applicationWindow() const = 0;

    // Time and the message loop. nowMs() is real time under Win32 and virtual time in the in-memory backend.
    virtual std::uint64_t nowMs() = 0;
    virtual int startTimer(Timer& timer, int intervalMs) = 0;  // returns an id > 0
    virtual void stopTimer(int id) = 0;
    virtual void processMessages() = 0;
    // Processes messages until `done` answers true or `timeoutMs` has passed (a negative timeout never passes);
    // returns done().
    virtual bool processMessagesUntil(const std::function<bool()>& done, int timeoutMs) = 0;
    // Runs until the application is terminated.
    virtual void runMessageLoop() = 0;
    // Called from another thread that has queued a call for the application's thread: makes a loop that waits
    // for messages look at the queue (Application::synchronize).
    virtual void wakeMainThread() = 0;
    // Holds the thread for `ms` on the clock of nowMs() without looking at the message queue: no message, timer or
    // input is handled meanwhile. What fell due waits for the next message loop (a timer then ticks once).
    virtual void sleep(int ms) = 0;

    // Width in pixels of `text` drawn in `font`.
    virtual int textWidth(const Font& font, const UString& text) = 0;
    // The distance in pixels from one line of text in `font` to the next.
    virtual int lineHeight(const Font& font) = 0;
    // Draws one line of `text` in `font` and its colour onto `target` with the line's top-left corner at `at`, clipped
    // to the picture; pixels between the characters keep what they had. The drawn pixels are opaque. May be called
    // from any thread.
    virtual void drawText(Bitmap& target, const Font& font, Point at, const UString& text) = 0;

    virtual ModalResult showMessageDialog(const MessageDialogRequest& request, const DialogTexts& texts) = 0;
    virtual bool showInputQuery(const UString& caption, const UString& prompt, UString& value) = 0;

private:
    Application application_;
};

}  // namespace ui
