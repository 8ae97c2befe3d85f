// The registry through the Win32 wide calls. A RegistryKey is the HKEY's value.
#pragma once

#include "platform/Registry.h"

namespace platform {

class Win32Registry : public Registry {
public:
    long createKey(RegistryRoot root, const UString& path, bool sharedWithAllUsers, RegistryKey& key) override;
    long openKey(RegistryRoot root, const UString& path, std::uint32_t extraAccess, RegistryKey& key) override;
    long setStringValue(RegistryKey key, const UString& name, const UString& value) override;
    long queryValue(RegistryKey key, const UString& name, std::size_t bufferBytes, UString& data) override;
    void closeKey(RegistryKey key) override;
};

}  // namespace platform
