// Ending the process with an exit code, through a hook that native tests replace: a test must see that the process
// would end, and with which code, without ending itself.
#pragma once

#include <functional>

namespace toolbox {

using ProcessExitHook = std::function<void(int exitCode)>;

// Ends the process with `exitCode` through the installed hook (by default std::exit, which runs the process's
// clean-up as a normal end does). Returns only when a replaced hook returns.
void MVExitProcess(int exitCode);

// Installs `hook` and returns the one it replaced; an empty function restores the default.
ProcessExitHook setProcessExitHook(ProcessExitHook hook);

}  // namespace toolbox
