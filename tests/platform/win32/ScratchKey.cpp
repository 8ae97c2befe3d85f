#include "tests/platform/win32/ScratchKey.h"

#include <windows.h>

#include <optional>

#include "platform/win32/WideText.h"
#include "tests/platform/win32/UniqueName.h"

namespace win32test {

using platform::win32::wide;

namespace {

constexpr wchar_t kParent[] = L"SOFTWARE\\KalvexContractTests";

struct OpenKey {
    HKEY key = nullptr;
    ~OpenKey() {
        if (key != nullptr) RegCloseKey(key);
    }
};

// A security descriptor whose access list lets everyone have `rights`, or, with no rights given, a null
// access list (everyone may do everything).
class EveryoneMay {
public:
    explicit EveryoneMay(std::optional<DWORD> rights) {
        InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION);
        PACL acl = nullptr;
        if (rights) {
            DWORD sidSize = sizeof(sid_);
            acl = reinterpret_cast<PACL>(acl_);
            ok_ = CreateWellKnownSid(WinWorldSid, nullptr, sid_, &sidSize) &&
                  InitializeAcl(acl, sizeof(acl_), ACL_REVISION) &&
                  AddAccessAllowedAce(acl, ACL_REVISION, *rights, sid_);
        }
        ok_ = ok_ && SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE);
    }

    bool applyTo(const platform::UString& machinePath) {
        OpenKey opened;
        return ok_ && RegOpenKeyExW(HKEY_LOCAL_MACHINE, wide(machinePath), 0, WRITE_DAC, &opened.key) == 0 &&
               RegSetKeySecurity(opened.key, DACL_SECURITY_INFORMATION, &descriptor_) == 0;
    }

private:
    SECURITY_DESCRIPTOR descriptor_{};
    alignas(DWORD) BYTE sid_[SECURITY_MAX_SID_SIZE]{};
    alignas(DWORD) BYTE acl_[256]{};
    bool ok_ = true;
};

}  // namespace

ScratchKey::ScratchKey() : path_(platform::win32::fromWide(kParent, wcslen(kParent)) + u"\\" + uniqueName(u"Key-")) {}

ScratchKey::~ScratchKey() {
    if (refused_) allowMachineWrites();
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        RegDeleteTreeW(root, wide(path_));
        // Succeeds only once no other run's key is left below it, which is what should happen.
        RegDeleteKeyW(root, kParent);
    }
}

bool ScratchKey::refuseMachineWrites() {
    {
        OpenKey created;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, wide(path_), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &created.key, nullptr) != 0) {
            return false;
        }
    }
    refused_ = EveryoneMay(KEY_READ | DELETE | WRITE_DAC).applyTo(path_);
    if (!refused_) return false;

    OpenKey probe;
    const bool setDenied =
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, wide(path_), 0, KEY_SET_VALUE, &probe.key) == ERROR_ACCESS_DENIED;
    OpenKey child;
    const bool createDenied =
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, wide(path_ + u"\\Probe"), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ,
                        nullptr, &child.key, nullptr) == ERROR_ACCESS_DENIED;
    if (setDenied && createDenied) return true;
    allowMachineWrites();
    return false;
}

void ScratchKey::allowMachineWrites() {
    if (EveryoneMay(std::nullopt).applyTo(path_)) refused_ = false;
}

}  // namespace win32test
