// COM for the calling thread: a thread that uses COM objects initialises it for itself first and ends it when it
// is done. On Windows this is the system's COM library; elsewhere there is no COM and nothing to do.
#pragma once

namespace platform {

class ThreadComScope {
public:
    // Initialises COM for this thread (single-threaded apartment). A thread that has it already keeps it.
    ThreadComScope();
    // Ends what the constructor began.
    ~ThreadComScope();
    ThreadComScope(const ThreadComScope&) = delete;
    ThreadComScope& operator=(const ThreadComScope&) = delete;

private:
    bool initialised_ = false;
};

}  // namespace platform
