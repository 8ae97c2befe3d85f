#include "platform/memory/MemoryServices.h"

namespace platform {

std::intptr_t RecordingShell::shellExecute(const UString& operation, const UString& file, const UString& parameters,
                                           const UString& directory, ShowCommand show) {
    calls.push_back(Call{operation, file, parameters, directory, show});
    // A copy: the hook may well start a program that issues further calls, which grow the list.
    const Call call = calls.back();
    if (onExecute) onExecute(call);
    return result;
}

}  // namespace platform
