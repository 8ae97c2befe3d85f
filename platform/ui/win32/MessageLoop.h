// The thread's message loop and the window timers it runs: timers live on a hidden message-only window, and
// every loop hands what a window procedure threw to the application's last resort once the message has been
// dispatched.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>

#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"
#include "platform/ui/win32/WindowClasses.h"

namespace ui::win32 {

class MessageLoop : private WindowHandler {
public:
    explicit MessageLoop(Application& application);
    ~MessageLoop() override;
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    // Milliseconds of a steady clock.
    static std::uint64_t nowMs();
    // Sleep: the thread neither dispatches nor receives anything meanwhile, not even messages other threads send.
    static void sleep(int ms);

    int startTimer(Timer& timer, int intervalMs);
    void stopTimer(int id);
    // Lets go of the timers still running; they learn that their backend went.
    void detachTimers();

    void processMessages();
    bool processMessagesUntil(const std::function<bool()>& done, int timeoutMs);
    // Runs until the application is terminated (or the thread is told to quit).
    void run();
    // From any thread: has the loop run the calls other threads wait for.
    void wake();

private:
    void attached(HWND window) override { window_ = window; }
    void detached() override { window_ = nullptr; }
    std::optional<LRESULT> handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void dispatch(const MSG& message);

    Application& application_;
    HWND window_ = nullptr;
    std::map<UINT_PTR, Timer*> timers_;
    UINT_PTR nextTimerId_ = 1;
};

}  // namespace ui::win32
