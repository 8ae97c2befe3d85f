// An in-memory registry hive for HKCU and HKLM with Windows' rules: key paths and value names compare without
// regard to case, values keep their type and bytes, and each root can refuse writes with access denied.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/Registry.h"

namespace platform {

class MemoryRegistry : public Registry {
public:
    MemoryRegistry();
    ~MemoryRegistry() override;

    // --- for tests ---
    // While refused, creating or opening a key for writing under `root` fails with access denied.
    void refuseWrites(RegistryRoot root, bool refuse = true);
    // Stores a value of any type as raw bytes (to model values other programs wrote).
    void putRaw(RegistryRoot root, const UString& path, const UString& name, std::uint32_t type,
                std::vector<std::uint8_t> data);
    // The text of a REG_SZ value as stored, or nothing when the key or value is missing.
    std::optional<UString> stringValue(RegistryRoot root, const UString& path, const UString& name) const;
    bool keyExists(RegistryRoot root, const UString& path) const;
    // Keys still open (a leak shows here).
    int openKeyCount() const;

    // --- platform::Registry ---
    long createKey(RegistryRoot root, const UString& path, bool sharedWithAllUsers, RegistryKey& key) override;
    long openKey(RegistryRoot root, const UString& path, std::uint32_t extraAccess, RegistryKey& key) override;
    long setStringValue(RegistryKey key, const UString& name, const UString& value) override;
    long queryValue(RegistryKey key, const UString& name, std::size_t bufferBytes, UString& data) override;
    void closeKey(RegistryKey key) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
