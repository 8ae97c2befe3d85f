// A registry that passes every call to another one, records the keys created, and can make chosen creations
// fail or throw first: it shows what the settings store asks for and how it copes with a refusal.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "platform/Error.h"
#include "platform/Registry.h"

namespace toolbox_test {

class ScriptedRegistry : public platform::Registry {
public:
    explicit ScriptedRegistry(platform::Registry& inner) : inner_(inner) {}

    struct Creation {
        platform::RegistryRoot root;
        platform::UString path;
        bool sharedWithAllUsers;
    };
    std::vector<Creation> creations;
    // Per root, error codes the next createKey calls answer, in order, without reaching the inner registry.
    std::map<platform::RegistryRoot, std::deque<long>> failingCreations;
    // Makes a creation of a shared key throw, as a failing security descriptor does.
    bool descriptorFails = false;

    long createKey(platform::RegistryRoot root, const platform::UString& path, bool sharedWithAllUsers,
                   platform::RegistryKey& key) override {
        creations.push_back({root, path, sharedWithAllUsers});
        if (descriptorFails && sharedWithAllUsers) {
            throw platform::Error(u"Unable to initialize security descriptor. Windows error=8");
        }
        std::deque<long>& failures = failingCreations[root];
        if (!failures.empty()) {
            const long code = failures.front();
            failures.pop_front();
            return code;
        }
        return inner_.createKey(root, path, sharedWithAllUsers, key);
    }
    long openKey(platform::RegistryRoot root, const platform::UString& path, std::uint32_t extraAccess,
                 platform::RegistryKey& key) override {
        return inner_.openKey(root, path, extraAccess, key);
    }
    long setStringValue(platform::RegistryKey key, const platform::UString& name,
                        const platform::UString& value) override {
        return inner_.setStringValue(key, name, value);
    }
    long queryValue(platform::RegistryKey key, const platform::UString& name, std::size_t bufferBytes,
                    platform::UString& data) override {
        return inner_.queryValue(key, name, bufferBytes, data);
    }
    void closeKey(platform::RegistryKey key) override { inner_.closeKey(key); }

private:
    platform::Registry& inner_;
};

}  // namespace toolbox_test
