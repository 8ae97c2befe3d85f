#include "platform/win32/Win32Registry.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/win32/SharedKeySecurity.h"
#include "platform/win32/WideText.h"

namespace platform {

using win32::wide;

namespace {

HKEY rootKey(RegistryRoot root) {
    return root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

HKEY hkey(RegistryKey key) {
    return reinterpret_cast<HKEY>(key);
}

// The program is a 32-bit process, so on 64-bit Windows the system places its machine-wide keys in the 32-bit
// view. No call here asks for KEY_WOW64_64KEY: reads and writes then always meet in that one view, and
// settings written by an earlier copy of the program stay where it left them.
constexpr REGSAM kWriteAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// Users may do with a machine-wide key exactly what the store asks for when it writes.
static_assert(kWriteAccess == win32::SharedKeySecurity::kUserRights);

}  // namespace

long Win32Registry::createKey(RegistryRoot root, const UString& path, bool sharedWithAllUsers, RegistryKey& key) {
    key = 0;
    std::optional<win32::SharedKeySecurity> shared;
    if (sharedWithAllUsers) shared.emplace();
    HKEY created = nullptr;
    wchar_t noClass[] = L"";
    const LSTATUS status = RegCreateKeyExW(rootKey(root), wide(path), 0, noClass, REG_OPTION_NON_VOLATILE, kWriteAccess,
                                           shared ? shared->attributes() : nullptr, &created, nullptr);
    if (status == ERROR_SUCCESS) key = reinterpret_cast<RegistryKey>(created);
    return status;
}

long Win32Registry::openKey(RegistryRoot root, const UString& path, std::uint32_t extraAccess, RegistryKey& key) {
    key = 0;
    HKEY opened = nullptr;
    const LSTATUS status = RegOpenKeyExW(rootKey(root), wide(path), 0, KEY_READ | extraAccess, &opened);
    if (status == ERROR_SUCCESS) key = reinterpret_cast<RegistryKey>(opened);
    return status;
}

long Win32Registry::setStringValue(RegistryKey key, const UString& name, const UString& value) {
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(hkey(key), wide(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide(value)), bytes);
}

long Win32Registry::queryValue(RegistryKey key, const UString& name, std::size_t bufferBytes, UString& data) {
    data.clear();
    std::vector<BYTE> buffer(std::max<std::size_t>(bufferBytes, 1));
    auto size = static_cast<DWORD>(bufferBytes);
    const LSTATUS status = RegQueryValueExW(hkey(key), wide(name), nullptr, nullptr, buffer.data(), &size);
    if (status != ERROR_SUCCESS) return status;
    // Only the bytes the call reported are text; a value stored without its null must not be read past its
    // end.
    const std::size_t chars = std::min<std::size_t>(size, bufferBytes) / sizeof(wchar_t);
    for (std::size_t i = 0; i < chars; ++i) {
        const auto c = static_cast<char16_t>(buffer[2 * i] | (buffer[2 * i + 1] << 8));
        if (c == u'\0') break;
        data.push_back(c);
    }
    return status;
}

void Win32Registry::closeKey(RegistryKey key) {
    RegCloseKey(hkey(key));
}

}  // namespace platform
