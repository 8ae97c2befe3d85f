// A window on a thread of its own that takes no messages until the object goes: what another program that hangs
// looks like to a sender. The thread makes the window, then waits on an event without a message loop; when the
// object goes it destroys the window and ends.
#pragma once

#include <thread>

#include "platform/Desktop.h"
#include "platform/Text.h"

namespace win32test {

class HungWindow {
public:
    // Throws std::runtime_error when the window cannot be made.
    explicit HungWindow(const platform::UString& className);
    ~HungWindow();
    HungWindow(const HungWindow&) = delete;
    HungWindow& operator=(const HungWindow&) = delete;

    platform::WindowHandle window() const { return window_; }

private:
    void run();

    platform::UString className_;
    void* ready_ = nullptr;    // set by the thread once the window exists (or could not be made)
    void* release_ = nullptr;  // set by the destructor: the thread may go on
    platform::WindowHandle window_ = 0;
    unsigned long error_ = 0;
    std::thread thread_;
};

}  // namespace win32test
