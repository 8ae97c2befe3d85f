// Win32-only behaviour of the registry backend: the access list a machine-wide key gets, and values other programs
// stored in a form this program never writes.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/SharedKeySecurity.h"
#include "platform/win32/WideText.h"
#include "tests/platform/contract/ContractPlatform.h"

namespace {

using platform::RegistryKey;
using platform::RegistryRoot;
using platform::UString;
using platform::win32::wide;

// One entry of an access list as text: the SID, the rights and whether keys created below inherit it.
std::string aceText(const std::string& sid, ACCESS_MASK rights, bool inherited) {
    char mask[16];
    std::snprintf(mask, sizeof mask, "%#lx", static_cast<unsigned long>(rights));
    return sid + " " + mask + (inherited ? " CI" : "");
}

// A key's access list as the system reports it, read back with RegGetKeySecurity.
struct KeyAccessList {
    bool present = false;
    bool protectedFromParent = false;
    std::vector<std::string> entries;  // allowed entries as aceText; any other kind of entry as "other"
};

KeyAccessList accessListOf(HKEY root, const UString& path) {
    KeyAccessList result;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, wide(path), 0, READ_CONTROL, &key) != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot open " << platform::toUtf8(path);
        return result;
    }
    DWORD size = 0;
    RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, nullptr, &size);
    std::vector<BYTE> descriptor(size > 0 ? size : 1);
    const LSTATUS status = RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor.data(), &size);
    RegCloseKey(key);
    EXPECT_EQ(status, ERROR_SUCCESS);
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL acl = nullptr;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (status != ERROR_SUCCESS || !GetSecurityDescriptorDacl(descriptor.data(), &present, &acl, &defaulted) ||
        !GetSecurityDescriptorControl(descriptor.data(), &control, &revision)) {
        return result;
    }
    result.present = present != FALSE && acl != nullptr;
    result.protectedFromParent = (control & SE_DACL_PROTECTED) != 0;
    for (DWORD i = 0; result.present && i < acl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(acl, i, &entry)) continue;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
            result.entries.push_back("other");
            continue;
        }
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        LPWSTR sid = nullptr;
        ConvertSidToStringSidW(&allowed->SidStart, &sid);
        const std::string sidText =
            sid != nullptr ? platform::toUtf8(platform::win32::fromWide(sid, wcslen(sid))) : "?";
        LocalFree(sid);
        result.entries.push_back(aceText(sidText, allowed->Mask, (header->AceFlags & CONTAINER_INHERIT_ACE) != 0));
    }
    return result;
}

// Users (S-1-5-32-545), every signed-in user (S-1-5-11) and the owner (OWNER RIGHTS, S-1-3-4) may query and set
// values, create sub-keys, enumerate, be notified and read the access list, exactly what the store opens a key
// with for writing (0x2001f); only Administrators (S-1-5-32-544) and the system (S-1-5-18) have full control, and
// so the right to change the owner or the access list. Nothing comes in from the parent key.
void expectSharedKeyAccessList(const KeyAccessList& acl) {
    constexpr ACCESS_MASK kUsers = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
    EXPECT_TRUE(acl.present);
    EXPECT_TRUE(acl.protectedFromParent);
    const std::vector<std::string> expected = {
        aceText("S-1-5-32-545", kUsers, true),     aceText("S-1-5-11", kUsers, true),
        aceText("S-1-3-4", kUsers, true),          aceText("S-1-5-32-544", KEY_ALL_ACCESS, true),
        aceText("S-1-5-18", KEY_ALL_ACCESS, true),
    };
    EXPECT_EQ(acl.entries, expected);
}

// The descriptor itself, given to a key after it was made: Wine does not apply the descriptor that RegCreateKeyEx is
// given (seen with Wine 8: the key gets Wine's default list), but it does apply one set with RegSetKeySecurity.
TEST(Win32Registry, TheSharedKeyDescriptorLetsUsersWriteValuesAndOnlyAdministratorsAndTheSystemMore) {
    auto platform = contract::makeContractPlatform();
    const UString path = platform->scratchKey() + u"\\Applied";
    RegistryKey key = 0;
    ASSERT_EQ(platform->registry().createKey(RegistryRoot::LocalMachine, path, false, key), 0);
    platform->registry().closeKey(key);

    const platform::win32::SharedKeySecurity shared;
    HKEY opened = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, wide(path), 0, WRITE_DAC, &opened), ERROR_SUCCESS);
    EXPECT_EQ(RegSetKeySecurity(opened, DACL_SECURITY_INFORMATION, shared.descriptor()), ERROR_SUCCESS);
    RegCloseKey(opened);

    expectSharedKeyAccessList(accessListOf(HKEY_LOCAL_MACHINE, path));
}

// Whether RegCreateKeyEx gives a new key the descriptor of its security attributes; Wine does not (see above).
bool systemAppliesCreationDescriptors(const UString& path) {
    platform::win32::SharedKeySecurity shared;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, wide(path), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ,
                        shared.attributes(), &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return accessListOf(HKEY_LOCAL_MACHINE, path).protectedFromParent;
}

// The backend hands the descriptor to the creation of a machine-wide key, so the key has its list from the start.
TEST(Win32Registry, AKeyCreatedSharedWithAllUsersHasTheSharedAccessList) {
    auto platform = contract::makeContractPlatform();
    auto& registry = platform->registry();
    if (!systemAppliesCreationDescriptors(platform->scratchKey() + u"\\Probe")) {
        GTEST_SKIP() << "RegCreateKeyExW here ignores the security descriptor it is given (Wine does), so the "
                        "access list the backend asks for at creation cannot be observed";
    }
    const UString path = platform->scratchKey() + u"\\Shared";
    RegistryKey key = 0;
    ASSERT_EQ(registry.createKey(RegistryRoot::LocalMachine, path, true, key), 0);
    registry.closeKey(key);
    expectSharedKeyAccessList(accessListOf(HKEY_LOCAL_MACHINE, path));
}

// Another program may store text without its terminating null, or with an odd number of bytes; the reader
// takes the whole characters it was given and nothing beyond them.
TEST(Win32Registry, ValuesWithoutATerminatingNullAreReadToTheirEnd) {
    auto platform = contract::makeContractPlatform();
    auto& registry = platform->registry();
    const UString path = platform->scratchKey();
    RegistryKey key = 0;
    ASSERT_EQ(registry.createKey(RegistryRoot::CurrentUser, path, false, key), 0);

    struct Case {
        const wchar_t* name;
        DWORD type;
        std::vector<BYTE> bytes;
        std::size_t bufferBytes;
        UString expected;
    };
    const std::vector<Case> cases = {
        {L"BinaryExactFit", REG_BINARY, {'A', 0, 'B', 0, 'C', 0}, 6, u"ABC"},
        {L"StringWithoutNull", REG_SZ, {'x', 0, 'y', 0}, 4, u"xy"},
        {L"OddLength", REG_BINARY, {'A', 0, 'B', 0, 'C'}, 2050, u"AB"},
        {L"NullInside", REG_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0}, 2050, u"a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::toUtf8(platform::win32::fromWide(c.name, wcslen(c.name))));
        ASSERT_EQ(RegSetValueExW(reinterpret_cast<HKEY>(key), c.name, 0, c.type, c.bytes.data(),
                                 static_cast<DWORD>(c.bytes.size())),
                  ERROR_SUCCESS);
        UString data = u"stale";
        EXPECT_EQ(registry.queryValue(key, platform::win32::fromWide(c.name, wcslen(c.name)), c.bufferBytes, data), 0);
        EXPECT_EQ(data, c.expected);
    }
    registry.closeKey(key);
}

}  // namespace
