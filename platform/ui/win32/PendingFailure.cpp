#include "platform/ui/win32/PendingFailure.h"

namespace ui::win32 {

namespace {

// Window procedures run on the thread that owns the window, so each thread keeps its own failure.
thread_local std::exception_ptr pending;

}  // namespace

void keepFailure(std::exception_ptr failure) {
    if (!pending) pending = std::move(failure);
}

std::exception_ptr takePendingFailure() {
    std::exception_ptr failure = std::move(pending);
    pending = nullptr;
    return failure;
}

void rethrowPendingFailure() {
    if (std::exception_ptr failure = takePendingFailure()) std::rethrow_exception(failure);
}

}  // namespace ui::win32
