// The files the stand-in update server offers: found by name in its folder, each with the version the server
// announces for it, and enciphered for the wire as the suite's programs decipher it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/update-server/ServerOptions.h"

namespace updateserver {

struct ServedFile {
    std::string name;                    // as it is in the folder
    std::string bytes;                   // the file itself
    std::optional<std::string> version;  // Windows-1252; nothing when neither the options nor the file give one
};

// The file of the folder whose name is `requestedName` (Windows-1252, compared without regard to case, as Windows
// names files). Names that are not a bare file name are never looked up.
std::optional<ServedFile> findServedFile(const ServerOptions& options, std::string_view requestedName);

// The file enciphered with the floater's cipher and key, framed in blocks as the client deciphers them.
std::string encipheredForTheWire(std::string_view bytes);

}  // namespace updateserver
