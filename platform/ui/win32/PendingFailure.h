// Exceptions cannot unwind through the system's frames between DispatchMessage (or SendMessage) and a window
// procedure, so the procedure keeps what a handler threw and the code that handed the message to the system
// throws it again once the system call has returned.
#pragma once

#include <exception>

namespace ui::win32 {

// Keeps `failure` unless an earlier one is still waiting; the first failure is the one that explains the
// rest.
void keepFailure(std::exception_ptr failure);

// Throws the kept failure, if any, and forgets it.
void rethrowPendingFailure();

}  // namespace ui::win32
