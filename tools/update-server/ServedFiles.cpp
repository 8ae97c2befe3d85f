/*
 * Finds a requested file in the served folder and enciphers bytes for sending. findServedFile
 * refuses anything but a bare name, scans the folder for a regular file of that name ignoring
 * case, and reads it whole. Its version comes from the --version options when one is given for it,
 * and otherwise from the file's own ProductVersion resource. encipheredForTheWire runs the bytes
 * through the cipher with the floater's key.
 */
#include "tools/update-server/ServedFiles.h"

#include <fstream>
#include <iterator>

#include "app/FloaterCipherKey.h"
#include "platform/Text.h"
#include "toolbox/Cipher.h"
#include "update/ProgramFile.h"

namespace updateserver {
namespace {

// A slash, backslash or colon, or the names "." and "..", could point at something other than a
// file directly in the folder, so such names are refused.
bool isBareName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

}  // namespace

std::optional<ServedFile> findServedFile(const ServerOptions& options, std::string_view requestedName) {
    if (!isBareName(requestedName)) return std::nullopt;
    const platform::UString wanted = platform::fromCp1252(requestedName);
    std::error_code error;
    // With an error code, a folder that cannot be opened yields no entries, so the answer is
    // nothing.
    for (const auto& entry : std::filesystem::directory_iterator(options.folder, error)) {
        const platform::UString name = platform::fromUtf8(entry.path().filename().string());
        if (!entry.is_regular_file() || !platform::sameText(name, wanted)) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        if (!file) return std::nullopt;
        ServedFile served{entry.path().filename().string(), std::string(std::istreambuf_iterator<char>(file), {}),
                          std::nullopt};
        // The versions are keyed in upper case, so the folder's own spelling finds an option given
        // in any case. The option's UTF-8 text is then turned into Windows-1252.
        if (const auto given = options.versions.find(fileNameKey(platform::toUtf8(name)));
            given != options.versions.end()) {
            served.version = platform::toCp1252(platform::fromUtf8(given->second));
        } else if (const auto version = update::readProgramFacts(served.bytes).productVersion) {
            served.version = platform::toCp1252(*version);
        }
        return served;
    }
    return std::nullopt;
}

std::string encipheredForTheWire(std::string_view bytes) {
    return toolbox::TMVCipher(app::floaterCipherKey()).EncryptBytes(bytes);
}

}  // namespace updateserver
