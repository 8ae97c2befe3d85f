#include "platform/ui/win32/MessageLoop.h"

#include <algorithm>
#include <limits>

#include "platform/ui/win32/PendingFailure.h"
#include "platform/ui/win32/SystemErrors.h"

namespace ui::win32 {

namespace {

// A wait wakes at least this often to ask again: the condition may hang on a flag that another thread sets
// without a message.
constexpr DWORD kLongestWaitMs = 50;
// Posted to the loop's window when another thread waits for a call to run here.
constexpr UINT kRunSynchronizedCalls = WM_APP + 0x51;

}  // namespace

MessageLoop::MessageLoop(Application& application) : application_(application) {
    WindowSpec blueprint;
    // The class name the platform gives its utility windows.
    blueprint.className = u"TPUtilWindow";
    blueprint.parent = HWND_MESSAGE;
    createHandledWindow(*this, blueprint);
}

MessageLoop::~MessageLoop() {
    detachTimers();
    destroyHandledWindow(window_);
}

std::uint64_t MessageLoop::nowMs() {
    return GetTickCount64();
}

void MessageLoop::sleep(int ms) {
    if (ms > 0) Sleep(static_cast<DWORD>(ms));
}

int MessageLoop::startTimer(Timer& timer, int intervalMs) {
    const UINT_PTR id = nextTimerId_++;
    if (SetTimer(window_, id, static_cast<UINT>(std::max(1, intervalMs)), nullptr) == 0) {
        throwLastError(u"Not enough timers available");
    }
    timers_.emplace(id, &timer);
    return static_cast<int>(id);
}

void MessageLoop::stopTimer(int id) {
    const auto found = timers_.find(static_cast<UINT_PTR>(id));
    if (found == timers_.end()) return;
    KillTimer(window_, found->first);
    timers_.erase(found);
}

void MessageLoop::detachTimers() {
    // The map is left before the timers hear of it, so that nothing they do comes back into it half changed.
    const auto running = std::move(timers_);
    timers_.clear();
    for (const auto& [id, timer] : running) {
        if (window_ != nullptr) KillTimer(window_, id);
        timer->detachBackend();
    }
}

void MessageLoop::wake() {
    if (window_ != nullptr) PostMessageW(window_, kRunSynchronizedCalls, 0, 0);
}

std::optional<LRESULT> MessageLoop::handleMessage(UINT message, WPARAM wParam, LPARAM) {
    if (message == kRunSynchronizedCalls) {
        application_.runSynchronizedCalls();
        return 0;
    }
    if (message != WM_TIMER) return std::nullopt;
    // A tick of a timer stopped since it was queued finds nothing.
    const auto found = timers_.find(wParam);
    if (found != timers_.end()) found->second->fire();
    return 0;
}

void MessageLoop::dispatch(const MSG& message) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
    // What the message's handler threw goes to the application's last resort, and the loop goes on; it does not
    // unwind into whatever handler is waiting in this loop.
    if (std::exception_ptr failure = takePendingFailure()) application_.handleException(std::move(failure));
}

void MessageLoop::processMessages() {
    rethrowPendingFailure();
    // A wake posted while a modal loop of the system ran may have been handled there already; what is queued
    // runs here either way.
    application_.runSynchronizedCalls();
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The thread was told to end: the application ends, as the platform's loop does.
            application_.terminate();
            return;
        }
        dispatch(message);
    }
}

bool MessageLoop::processMessagesUntil(const std::function<bool()>& done, int timeoutMs) {
    const std::uint64_t start = nowMs();
    for (;;) {
        processMessages();
        if (done()) return true;
        DWORD wait = kLongestWaitMs;
        if (timeoutMs >= 0) {
            const std::uint64_t elapsed = nowMs() - start;
            if (elapsed >= static_cast<std::uint64_t>(timeoutMs)) return done();
            wait = static_cast<DWORD>(std::min<std::uint64_t>(wait, static_cast<std::uint64_t>(timeoutMs) - elapsed));
        }
        MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

void MessageLoop::run() {
    rethrowPendingFailure();
    MSG message{};
    while (!application_.terminated()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1) throwLastError(u"The message loop failed.");
        if (got == 0) {
            application_.terminate();
            return;
        }
        dispatch(message);
    }
}

}  // namespace ui::win32
