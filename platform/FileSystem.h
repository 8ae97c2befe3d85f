// Folders, files and the private-profile (INI) reader.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Text.h"

namespace platform {

// The shell's folders the program asks for by their CSIDL.
enum class SpecialFolder {
    CommonProgramFiles,  // CSIDL_PROGRAM_FILES_COMMON: where the system's data-link files live
    AppData,             // CSIDL_APPDATA: the user's roaming application data
};

// One entry of a folder listing, as FindFirstFile/FindNextFile report it.
struct FolderEntry {
    UString name;  // the name alone, without the folder
    bool isFolder = false;
    bool operator==(const FolderEntry&) const = default;
};

// A file kept open for writing, for output that must survive the program: a log written while the work goes on.
// The file is closed when the object goes.
class WritableFile {
public:
    virtual ~WritableFile() = default;

    // Appends `bytes` (no conversion of any kind) and hands them to the operating system before returning: nothing
    // is held back in the program, so a process that is killed afterwards leaves them in the file. True when all
    // of them were written.
    virtual bool write(const std::string& bytes) = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The current directory as a full path, each existing component in the letter case stored on disk, with a
    // trailing path separator; empty text when the current directory cannot be read.
    virtual UString currentDirectory() = 0;

    // GetFullPathName: `path` made absolute against the current directory ("." and ".." resolved); a path that is
    // already absolute comes back with its "." and ".." resolved. Nothing is looked up on disk, so the path need
    // not exist. Empty text for an empty path.
    virtual UString fullPath(const UString& path) = 0;

    // GetTempPath: the folder for temporary files (at most 260 characters), or nothing when it cannot be had.
    virtual std::optional<UString> tempPath() = 0;

    // The separator the paths of this platform use ('\\' on Windows, '/' natively).
    virtual char16_t pathSeparator() const = 0;

    virtual bool fileExists(const UString& path) = 0;
    virtual bool directoryExists(const UString& path) = 0;

    // SHGetFolderPath: the folder without a trailing separator, or nothing when the shell has none to give.
    virtual std::optional<UString> specialFolder(SpecialFolder folder) = 0;

    // ForceDirectories: creates `path` and every missing folder above it. True when the folder exists afterwards
    // (also when it was there already); false when a part could not be made (a file in the way, no rights).
    virtual bool createFolders(const UString& path) = 0;

    // Creates a new, empty file. It never truncates: when anything already has that name the call fails and
    // leaves it alone, so that a file someone else created a moment ago cannot lose its contents. True when the
    // file was created.
    virtual bool createEmptyFile(const UString& path) = 0;

    // DeleteFile: true when the file was deleted; a missing file, a folder or a refusal gives false.
    virtual bool deleteFile(const UString& path) = 0;

    // Creates `path`, or replaces the file of that name with an empty one, and keeps it open for writing. Other
    // programs may read the file meanwhile (the user may look at a log that is still being written). Nothing when
    // the file cannot be created (no rights, no folder, a folder of that name).
    virtual std::unique_ptr<WritableFile> createFile(const UString& path) = 0;

    // Creates `path`, or replaces the file of that name, holding exactly `bytes` (no conversion of any kind). True
    // when all of them were written; false when the file could not be created or written (no rights, no folder).
    bool writeFile(const UString& path, const std::string& bytes);

    // Every byte of the file, read while other programs may have it open (a running program file); nothing when it
    // cannot be opened or read.
    virtual std::optional<std::string> readFileBytes(const UString& path) = 0;

    // The file's last write in the local time zone, packed as a DOS date and time (FileAge): the date in the upper
    // 16 bits (years since 1980 in 7 bits, month in 4, day in 5), the time in the lower 16 (hour in 5, minute in
    // 6, seconds / 2 in 5). Nothing when there is no such file.
    virtual std::optional<std::uint32_t> lastWriteDosTime(const UString& path) = 0;

    // MoveFileEx with replacing: `source` takes the name `target` in one step, replacing a file of that name, so
    // that a reader of `target` finds either the old file or the new one, never a part. Both must be on one
    // volume. False when it could not be done (the target is in use, as a running program's file is, or no
    // rights); the source is then left where it was.
    virtual bool replaceFile(const UString& source, const UString& target) = 0;

    // FindFirstFile/FindNextFile on `folder` + separator + `mask` (for example "*" or "*.udl"; "*" and "?" are the
    // wildcards and letter case does not matter): every matching entry of any attribute, files and folders, in
    // the order the file system returns them, without "." and "..". A folder that does not exist, or in which
    // nothing matches, gives an empty list; any other failure (no right to list it) raises platform::Error with
    // the system's text. `folder` may end in a separator.
    virtual std::vector<FolderEntry> listFolder(const UString& folder, const UString& mask) = 0;

    // GetPrivateProfileString with an empty default: the value of `key` in `section` of an INI file, read into a
    // buffer of `bufferChars` characters (so at most bufferChars - 1 come back). Sections and keys compare without
    // regard to case; the file may be UTF-16 with a byte-order mark, UTF-8 with one, or 8-bit (Windows-1252).
    // A missing file, section or key gives empty text.
    virtual UString privateProfileString(const UString& fileName, const UString& section, const UString& key,
                                         int bufferChars) = 0;
};

}  // namespace platform
