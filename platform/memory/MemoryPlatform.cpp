#include "platform/memory/MemoryPlatform.h"

namespace platform {

MemoryPlatform::MemoryPlatform()
    : widgetset(systemInfo.program),
      scope_(Services{&desktop, &registry, &shell, &fileSystem, &systemInfo, &widgetset}) {}

MemoryPlatform::~MemoryPlatform() = default;

}  // namespace platform
