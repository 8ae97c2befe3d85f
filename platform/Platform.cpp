#include "platform/Platform.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

Services& installed() {
    static Services services;
    return services;
}

template <class T>
T& require(T* service, const char* what) {
    if (service == nullptr) {
        std::fprintf(stderr, "platform: the %s service was used before a platform was installed\n", what);
        std::abort();
    }
    return *service;
}

}  // namespace

ServicesScope::ServicesScope(const Services& services) : previous_(installed()) {
    installed() = services;
}

ServicesScope::~ServicesScope() {
    installed() = previous_;
}

Desktop& desktop() {
    return require(installed().desktop, "desktop");
}
Registry& registry() {
    return require(installed().registry, "registry");
}
Shell& shell() {
    return require(installed().shell, "shell");
}
FileSystem& fileSystem() {
    return require(installed().fileSystem, "file system");
}
SystemInfo& systemInfo() {
    return require(installed().systemInfo, "system information");
}
ui::Widgetset& widgetset() {
    return require(installed().widgetset, "widgetset");
}
Sockets& sockets() {
    return require(installed().sockets, "sockets");
}

}  // namespace platform
