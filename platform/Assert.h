// KF_ASSERT(condition): an invariant of this program's own code, one that no input can break, only a mistake in
// the code around it. The native test build (KF_ASSERTIONS, on with the sanitizers) checks it and aborts with the
// place and the condition, so that a broken invariant stops the test that broke it instead of showing up later as
// a wrong value; the Windows program does not check it, but still compiles the condition so that it cannot rot.
// Never for what comes from outside (files, databases, other programs): that is an error the caller reports.
#pragma once

namespace platform {

// Writes "file:line: assertion failed: condition" to standard error and aborts.
[[noreturn]] void assertionFailed(const char* file, int line, const char* condition);

}  // namespace platform

#if defined(KF_ASSERTIONS)
#define KF_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::platform::assertionFailed(__FILE__, __LINE__, #condition))
#else
#define KF_ASSERT(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
