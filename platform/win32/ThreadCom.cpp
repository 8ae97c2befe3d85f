#include "platform/ThreadCom.h"

#include <objbase.h>

namespace platform {

ThreadComScope::ThreadComScope() {
    // S_FALSE (already initialised on this thread) also counts and must be balanced; a thread in another
    // apartment (RPC_E_CHANGED_MODE) keeps the one it has.
    initialised_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

ThreadComScope::~ThreadComScope() {
    if (initialised_) CoUninitialize();
}

}  // namespace platform
