#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/memory/BufferText.h"
#include "platform/memory/MemoryServices.h"
#include "platform/memory/PrivateProfile.h"

namespace platform {

namespace {

std::filesystem::path nativePath(const UString& path) {
    return std::filesystem::path(toUtf8(path));
}

}  // namespace

// Neither question may throw: a path that cannot be examined (no rights, a name too long) is simply not there.
bool MemoryFileSystem::fileExists(const UString& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(nativePath(path), error);
}

bool MemoryFileSystem::directoryExists(const UString& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(nativePath(path), error);
}

UString MemoryFileSystem::privateProfileString(const UString& fileName, const UString& section, const UString& key,
                                               int bufferChars) {
    if (!fileExists(fileName)) return UString();
    std::ifstream file(nativePath(fileName), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto value = profileValue(decodeProfileText(bytes), section, key);
    return textThroughBuffer(value.value_or(UString()), bufferChars);
}

}  // namespace platform
