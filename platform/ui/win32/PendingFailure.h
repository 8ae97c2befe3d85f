// Exceptions cannot unwind through the system's frames between DispatchMessage (or SendMessage) and a window
// procedure, so the procedure keeps what a handler threw and the code that handed the message to the system takes
// it up once the system call has returned: a send throws it again, a message loop gives it to the application's
// last resort.
#pragma once

#include <exception>

namespace ui::win32 {

// Keeps `failure` unless an earlier one is still waiting; the first failure is the one that explains the
// rest.
void keepFailure(std::exception_ptr failure);

// The kept failure (null when there is none), forgotten here.
std::exception_ptr takePendingFailure();

// Throws the kept failure, if any, and forgets it.
void rethrowPendingFailure();

}  // namespace ui::win32
