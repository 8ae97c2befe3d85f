// Folders, files and the private-profile (INI) reader.
#pragma once

#include <optional>
#include <vector>

#include "platform/Text.h"

namespace platform {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The current directory as a full path, each existing component in the letter case stored on disk, with a
    // trailing path separator.
    virtual UString currentDirectory() = 0;

    // GetTempPath: the folder for temporary files (at most 260 characters), or nothing when it cannot be had.
    virtual std::optional<UString> tempPath() = 0;

    // The separator the paths of this platform use ('\\' on Windows, '/' natively).
    virtual char16_t pathSeparator() const = 0;

    virtual bool fileExists(const UString& path) = 0;
    virtual bool directoryExists(const UString& path) = 0;

    // GetPrivateProfileString with an empty default: the value of `key` in `section` of an INI file, read into a
    // buffer of `bufferChars` characters (so at most bufferChars - 1 come back). Sections and keys compare without
    // regard to case; the file may be UTF-16 with a byte-order mark, UTF-8 with one, or 8-bit (Windows-1252).
    // A missing file, section or key gives empty text.
    virtual UString privateProfileString(const UString& fileName, const UString& section, const UString& key,
                                         int bufferChars) = 0;
};

}  // namespace platform
