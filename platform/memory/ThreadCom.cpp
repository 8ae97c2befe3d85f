#include "platform/ThreadCom.h"

namespace platform {

// Without COM there is nothing to begin or end.
ThreadComScope::ThreadComScope() = default;
ThreadComScope::~ThreadComScope() = default;

}  // namespace platform
