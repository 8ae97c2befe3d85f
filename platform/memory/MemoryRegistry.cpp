#include "platform/memory/MemoryRegistry.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "platform/memory/Utf16Bytes.h"

namespace platform {

namespace {

// Win32 codes this backend answers beyond the ones the program names.
constexpr long kInvalidHandle = 6;
constexpr long kBadPathname = 161;

constexpr std::uint32_t kRegSz = 1;

// Access bits that ask to change a key; without them a key is opened for reading only.
constexpr std::uint32_t kSetValue = 0x0002;
constexpr std::uint32_t kCreateSubKey = 0x0004;
constexpr std::uint32_t kCreateLink = 0x0020;
constexpr std::uint32_t kDelete = 0x00010000;
constexpr std::uint32_t kWriteDac = 0x00040000;
constexpr std::uint32_t kWriteOwner = 0x00080000;
constexpr std::uint32_t kGenericAll = 0x10000000;
constexpr std::uint32_t kGenericWrite = 0x40000000;
constexpr std::uint32_t kAnyWrite =
    kSetValue | kCreateSubKey | kCreateLink | kDelete | kWriteDac | kWriteOwner | kGenericAll | kGenericWrite;
constexpr std::uint32_t kValueWrite = kSetValue | kGenericAll | kGenericWrite;

struct Value {
    std::uint32_t type = kRegSz;
    std::vector<std::uint8_t> data;
};

// Names are keyed by their upper-cased form: the registry compares key and value names without regard to case.
struct Key {
    std::map<UString, std::unique_ptr<Key>> children;
    std::map<UString, Value> values;
};

struct OpenKey {
    Key* key;
    bool canSetValues;
};

// "A\B\C" as its components. The registry takes a trailing separator (and empty components) in its stride but
// refuses a path that starts with one.
std::optional<std::vector<UString>> components(const UString& path) {
    if (!path.empty() && path.front() == u'\\') return std::nullopt;
    std::vector<UString> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(u'\\', start), path.size());
        if (end > start) parts.push_back(upperCase(UStringView(path).substr(start, end - start)));
        start = end + 1;
    }
    return parts;
}

}  // namespace

struct MemoryRegistry::State {
    std::map<RegistryRoot, Key> roots;
    std::set<RegistryRoot> refused;
    std::map<RegistryKey, OpenKey> open;
    // Handles are not reused, so a closed handle used by mistake fails instead of reaching another key.
    RegistryKey nextHandle = 0x1004;

    Key* walk(RegistryRoot root, const std::vector<UString>& parts) {
        Key* key = &roots[root];
        for (const UString& part : parts) {
            const auto child = key->children.find(part);
            if (child == key->children.end()) return nullptr;
            key = child->second.get();
        }
        return key;
    }
    Key& walkCreating(RegistryRoot root, const std::vector<UString>& parts) {
        Key* key = &roots[root];
        for (const UString& part : parts) {
            auto& child = key->children[part];
            if (!child) child = std::make_unique<Key>();
            key = child.get();
        }
        return *key;
    }
    const Value* findValue(RegistryRoot root, const UString& path, const UString& name) {
        const auto parts = components(path);
        Key* key = parts ? walk(root, *parts) : nullptr;
        if (key == nullptr) return nullptr;
        const auto value = key->values.find(upperCase(name));
        return value == key->values.end() ? nullptr : &value->second;
    }
    RegistryKey handleFor(Key& key, bool canSetValues) {
        const RegistryKey handle = nextHandle;
        nextHandle += 4;
        open.emplace(handle, OpenKey{&key, canSetValues});
        return handle;
    }
    OpenKey* opened(RegistryKey handle) {
        const auto found = open.find(handle);
        return found == open.end() ? nullptr : &found->second;
    }
};

MemoryRegistry::MemoryRegistry() : state_(std::make_unique<State>()) {}

MemoryRegistry::~MemoryRegistry() = default;

void MemoryRegistry::refuseWrites(RegistryRoot root, bool refuse) {
    if (refuse) {
        state_->refused.insert(root);
    } else {
        state_->refused.erase(root);
    }
}

void MemoryRegistry::putRaw(RegistryRoot root, const UString& path, const UString& name, std::uint32_t type,
                            std::vector<std::uint8_t> data) {
    const auto parts = components(path);
    if (!parts) throw std::invalid_argument("putRaw: a registry path cannot start with a backslash");
    state_->walkCreating(root, *parts).values[upperCase(name)] = Value{type, std::move(data)};
}

std::optional<UString> MemoryRegistry::stringValue(RegistryRoot root, const UString& path, const UString& name) const {
    const Value* value = state_->findValue(root, path, name);
    if (value == nullptr || value->type != kRegSz) return std::nullopt;
    return upToNull(fromUtf16Bytes(value->data.data(), value->data.size()));
}

bool MemoryRegistry::keyExists(RegistryRoot root, const UString& path) const {
    const auto parts = components(path);
    return parts && state_->walk(root, *parts) != nullptr;
}

int MemoryRegistry::openKeyCount() const {
    return static_cast<int>(state_->open.size());
}

long MemoryRegistry::createKey(RegistryRoot root, const UString& path, bool /*sharedWithAllUsers*/, RegistryKey& key) {
    // This registry knows no users, so there is no access list to give a shared key.
    key = 0;
    const auto parts = components(path);
    if (!parts) return kBadPathname;
    // Creating asks for write rights, so a root without them refuses even a key that exists already.
    if (state_->refused.count(root) != 0) return win32error::AccessDenied;
    key = state_->handleFor(state_->walkCreating(root, *parts), true);
    return win32error::Success;
}

long MemoryRegistry::openKey(RegistryRoot root, const UString& path, std::uint32_t extraAccess, RegistryKey& key) {
    key = 0;
    const auto parts = components(path);
    if (!parts) return kBadPathname;
    Key* found = state_->walk(root, *parts);
    if (found == nullptr) return win32error::FileNotFound;
    if ((extraAccess & kAnyWrite) != 0 && state_->refused.count(root) != 0) return win32error::AccessDenied;
    key = state_->handleFor(*found, (extraAccess & kValueWrite) != 0);
    return win32error::Success;
}

long MemoryRegistry::setStringValue(RegistryKey key, const UString& name, const UString& value) {
    OpenKey* opened = state_->opened(key);
    if (opened == nullptr) return kInvalidHandle;
    // A key opened for reading cannot be written through, as RegSetValueEx answers.
    if (!opened->canSetValues) return win32error::AccessDenied;
    opened->key->values[upperCase(name)] = Value{kRegSz, toUtf16LeBytesWithNull(value)};
    return win32error::Success;
}

long MemoryRegistry::queryValue(RegistryKey key, const UString& name, std::size_t bufferBytes, UString& data) {
    data.clear();
    OpenKey* opened = state_->opened(key);
    if (opened == nullptr) return kInvalidHandle;
    const auto found = opened->key->values.find(upperCase(name));
    if (found == opened->key->values.end()) return win32error::FileNotFound;
    const std::vector<std::uint8_t>& bytes = found->second.data;
    if (bytes.size() > bufferBytes) return win32error::MoreData;
    data = upToNull(fromUtf16Bytes(bytes.data(), bytes.size()));
    return win32error::Success;
}

void MemoryRegistry::closeKey(RegistryKey key) {
    state_->open.erase(key);
}

}  // namespace platform
