#include "platform/ui/CrossThreadCalls.h"

#include <chrono>

namespace ui {

void CrossThreadCalls::callAndWait(const std::function<void()>& call, const std::function<void()>& wake) {
    Pending pending{&call, false, nullptr};
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&pending);
        ++signals_;
    }
    changed_.notify_all();
    wake();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return pending.done; });
    if (pending.failure) std::rethrow_exception(pending.failure);
}

void CrossThreadCalls::runPending() {
    for (;;) {
        Pending* next = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return;
            next = queue_.front();
            queue_.pop_front();
        }
        try {
            (*next->call)();
        } catch (...) {
            next->failure = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            next->done = true;
        }
        changed_.notify_all();
    }
}

void CrossThreadCalls::signal() {
    {
        std::lock_guard lock(mutex_);
        ++signals_;
    }
    changed_.notify_all();
}

unsigned long long CrossThreadCalls::waitForSignal(unsigned long long seen, int timeoutMs) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !queue_.empty() || signals_ != seen; });
    return signals_;
}

unsigned long long CrossThreadCalls::signals() const {
    std::lock_guard lock(mutex_);
    return signals_;
}

}  // namespace ui
