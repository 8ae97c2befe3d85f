// Win32-only behaviour of the registry backend: the access list a key gets, and values other programs stored
// in a form this program never writes.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "platform/win32/WideText.h"
#include "tests/platform/contract/ContractPlatform.h"

namespace {

using platform::RegistryKey;
using platform::RegistryRoot;
using platform::UString;
using platform::win32::wide;

struct KeyAccessList {
    bool present = false;
    bool null = false;
};

KeyAccessList accessListOf(HKEY root, const UString& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, wide(path), 0, READ_CONTROL, &key) != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot open " << platform::toUtf8(path);
        return {};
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
    if (status != ERROR_SUCCESS || !GetSecurityDescriptorDacl(descriptor.data(), &present, &acl, &defaulted)) {
        return {};
    }
    return {present != FALSE, acl == nullptr};
}

// Whether RegCreateKeyEx gives a new key the descriptor of its security attributes. Wine ignores it (seen
// with Wine 8: the key gets the default access list), and then what the backend passes cannot be seen from
// outside.
bool systemAppliesCreationDescriptors(const UString& path) {
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE);
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), &descriptor, FALSE};
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, wide(path), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ, &attributes,
                        &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return accessListOf(HKEY_LOCAL_MACHINE, path).null;
}

// A present but null access list is what grants every user full access; an empty list would lock everyone
// out.
TEST(Win32Registry, AKeyCreatedOpenToEveryoneHasAPresentNullAccessList) {
    auto platform = contract::makeContractPlatform();
    auto& registry = platform->registry();
    if (!systemAppliesCreationDescriptors(platform->scratchKey() + u"\\Probe")) {
        GTEST_SKIP() << "RegCreateKeyExW here ignores the security descriptor it is given (Wine does), so the "
                        "access list the backend asks for cannot be observed";
    }
    const UString path = platform->scratchKey() + u"\\OpenToEveryone";
    RegistryKey key = 0;
    ASSERT_EQ(registry.createKey(RegistryRoot::LocalMachine, path, true, key), 0);
    registry.closeKey(key);

    const KeyAccessList acl = accessListOf(HKEY_LOCAL_MACHINE, path);
    EXPECT_TRUE(acl.present);
    EXPECT_TRUE(acl.null);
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
