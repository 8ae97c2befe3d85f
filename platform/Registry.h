// The registry, shaped after the Win32 calls the settings store makes. Results are Win32 error codes (0 = success)
// so that the store can keep its own rules about retries and error messages above this layer.
#pragma once

#include <cstdint>

#include "platform/Text.h"

namespace platform {

enum class RegistryRoot { CurrentUser, LocalMachine };

using RegistryKey = std::uintptr_t;

// Win32 error codes the program and the backends use by name.
namespace win32error {
constexpr long Success = 0;
constexpr long FileNotFound = 2;
constexpr long AccessDenied = 5;
constexpr long InvalidParameter = 87;
constexpr long MoreData = 234;
}  // namespace win32error

class Registry {
public:
    virtual ~Registry() = default;

    // RegCreateKeyEx with non-volatile options, an empty class and the rights read, set value and create sub-key.
    // With `sharedWithAllUsers` the key, when this call creates it, gets an access list that lets every user read
    // it, set its values and create keys below it, and gives full control to administrators and the system only,
    // so that no user can change its owner or its access list. Building that descriptor can fail; the backend then
    // throws platform::Error with the system's error code.
    virtual long createKey(RegistryRoot root, const UString& path, bool sharedWithAllUsers, RegistryKey& key) = 0;

    // RegOpenKeyEx with read rights plus `extraAccess` (Win32 access bits).
    virtual long openKey(RegistryRoot root, const UString& path, std::uint32_t extraAccess, RegistryKey& key) = 0;

    // RegSetValueEx as REG_SZ with (length + 1) * 2 bytes of data. An empty name is the key's default value.
    virtual long setStringValue(RegistryKey key, const UString& name, const UString& value) = 0;

    // RegQueryValueEx into a buffer of `bufferBytes` bytes, whatever the stored type. On success `data` holds the
    // text up to the first null character. A value larger than the buffer gives win32error::MoreData.
    virtual long queryValue(RegistryKey key, const UString& name, std::size_t bufferBytes, UString& data) = 0;

    virtual void closeKey(RegistryKey key) = 0;
};

}  // namespace platform
