// Calls that other threads hand to the application's thread (the one that runs the message loops) and wait for,
// as the platform's TThread.Synchronize does: a worker thread's dialogs must run where the windows live.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace ui {

class CrossThreadCalls {
public:
    CrossThreadCalls() : owner_(std::this_thread::get_id()) {}

    bool onOwnerThread() const { return std::this_thread::get_id() == owner_; }

    // From another thread: queues `call`, runs `wake` so that the owner thread looks at the queue, and waits until
    // the owner has run it; what the call threw is thrown again here.
    void callAndWait(const std::function<void()>& call, const std::function<void()>& wake);
    // On the owner thread: runs the queued calls, oldest first.
    void runPending();
    // Tells an owner thread blocked in waitForSignal() to look again (a thread it waits for ended).
    void signal();
    // On the owner thread: blocks until a call is queued, signal() is called after `seen` was read, or `timeoutMs`
    // passes. Returns the signal count to pass next time.
    unsigned long long waitForSignal(unsigned long long seen, int timeoutMs);
    unsigned long long signals() const;

private:
    struct Pending {
        const std::function<void()>* call;
        bool done = false;
        std::exception_ptr failure;
    };

    const std::thread::id owner_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Pending*> queue_;
    unsigned long long signals_ = 0;
};

}  // namespace ui
