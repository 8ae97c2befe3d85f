// The access list of a machine-wide settings key: every user may read it, set its values and create keys below it,
// as the settings store needs, but only administrators and the system may do more, so no user can take the key
// over by changing its owner or its access list.
#pragma once

#include <windows.h>

namespace platform::win32 {

// The security descriptor, built from its text form, with security attributes that point at it; freed with the
// object. Throws platform::Error ("Unable to initialize security descriptor. Windows error=<code>") when the
// system cannot build it.
class SharedKeySecurity {
public:
    SharedKeySecurity();
    ~SharedKeySecurity();
    SharedKeySecurity(const SharedKeySecurity&) = delete;
    SharedKeySecurity& operator=(const SharedKeySecurity&) = delete;

    PSECURITY_DESCRIPTOR descriptor() const { return descriptor_; }
    SECURITY_ATTRIBUTES* attributes() { return &attributes_; }

    // What users (and the key's owner, unless an administrator) may do: exactly the rights the store opens a key
    // with for writing.
    static constexpr ACCESS_MASK kUserRights = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

}  // namespace platform::win32
