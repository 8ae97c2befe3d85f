#include "platform/memory/MemoryPlatform.h"

#include <utility>

namespace platform {

MemoryPlatform::MemoryPlatform(UString programFile)
    : systemInfo(std::move(programFile)),
      widgetset(systemInfo.program),
      scope_(Services{&desktop, &registry, &shell, &fileSystem, &systemInfo, &widgetset, &network}) {}

MemoryPlatform::~MemoryPlatform() = default;

}  // namespace platform
