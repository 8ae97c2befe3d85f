// Data-link (.udl) files as the system's data-link editor saves them: UTF-16 little-endian with a byte-order mark,
// the [oledb] section, its comment line and the OLE DB connection string. Plain standard C++ with char16_t text, so
// that the native tests and the Windows end-to-end tests write the same bytes.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/support/Utf16.h"

namespace support {

inline std::u16string dataLinkText(std::u16string_view oleDbConnectionString) {
    return u"[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n" +
           std::u16string(oleDbConnectionString) + u"\r\n";
}

// Replaces the file; its folder must exist.
inline void writeDataLinkFile(const std::filesystem::path& path, std::u16string_view oleDbConnectionString) {
    std::ofstream(path, std::ios::binary) << utf16Le(dataLinkText(oleDbConnectionString));
}

}  // namespace support
