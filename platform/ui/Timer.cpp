#include "platform/ui/Timer.h"

#include "platform/Platform.h"
#include "platform/ui/Widgetset.h"

namespace ui {

Timer::Timer(Component* owner, UString name, int intervalMs, bool enabled)
    : Component(owner, std::move(name)), enabled_(enabled), interval_(intervalMs) {
    restart();
}

Timer::~Timer() {
    stop();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    restart();
}

void Timer::setInterval(int intervalMs) {
    if (intervalMs == interval_) return;
    interval_ = intervalMs;
    restart();
}

void Timer::fire() {
    // A tick that was already on its way when the timer stopped does nothing.
    if (enabled_ && onTimer) onTimer(*this);
}

void Timer::detachBackend() {
    backendId_ = 0;
    backend_ = nullptr;
}

// Like the platform's timer, a change starts the interval over; an interval of 0 keeps the timer stopped.
void Timer::restart() {
    stop();
    if (!enabled_ || interval_ <= 0) return;
    backend_ = &platform::widgetset();
    backendId_ = backend_->startTimer(*this, interval_);
}

void Timer::stop() {
    if (backendId_ != 0) backend_->stopTimer(backendId_);
    detachBackend();
}

}  // namespace ui
