#include "toolbox/ProcessExit.h"

#include <cstdlib>

namespace toolbox {

namespace {

ProcessExitHook& installedHook() {
    static ProcessExitHook hook;
    return hook;
}

}  // namespace

void MVExitProcess(int exitCode) {
    if (installedHook()) {
        installedHook()(exitCode);
        return;
    }
    std::exit(exitCode);
}

ProcessExitHook setProcessExitHook(ProcessExitHook hook) {
    ProcessExitHook previous = std::move(installedHook());
    installedHook() = std::move(hook);
    return previous;
}

}  // namespace toolbox
