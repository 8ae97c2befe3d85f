// A window timer: fires onTimer every `interval` milliseconds while enabled, through the message loop.
#pragma once

#include "platform/Component.h"

namespace ui {

using platform::Component;
using platform::NotifyEvent;
using platform::UString;

class Widgetset;

class Timer : public Component {
public:
    Timer(Component* owner, UString name, int intervalMs = 1000, bool enabled = true);
    ~Timer() override;
    UString className() const override { return u"TTimer"; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int interval() const { return interval_; }
    void setInterval(int intervalMs);

    NotifyEvent onTimer;
    // Called by the backend when the interval has run out.
    void fire();
    // Called by a backend that goes away while the timer runs: the timer forgets the backend's timer.
    void detachBackend();

private:
    void restart();
    void stop();

    bool enabled_;
    int interval_;
    int backendId_ = 0;
    // The backend that started the running timer: it, not whatever is installed later, has to stop it.
    Widgetset* backend_ = nullptr;
};

}  // namespace ui
