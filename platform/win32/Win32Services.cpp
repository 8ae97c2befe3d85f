#include "platform/win32/Win32Services.h"

#include <windows.h>
// shellapi.h needs the types windows.h declares.
#include <shellapi.h>
#include <shlobj.h>

#include <memory>

#include "platform/Error.h"
#include "platform/win32/ShowCommands.h"
#include "platform/win32/WideText.h"

namespace platform {

using win32::fromWide;
using win32::wide;
using win32::wideBuffer;

namespace {

// Null for an empty text: the shell reads an empty parameter or folder as "none given" only when it is null.
const wchar_t* wideOrNull(const UString& text) {
    return text.empty() ? nullptr : wide(text);
}

// For the calls that answer the length they copied, or the size they need (with the null) when the buffer is
// too small, or 0 on failure.
template <class Call>
std::optional<UString> readGrowing(Call call) {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length = call(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::nullopt;
        if (length < buffer.size()) return fromWide(buffer.data(), length);
        buffer.resize(length);
    }
}

DWORD attributes(const UString& path) {
    return GetFileAttributesW(wide(path));
}

struct FileCloser {
    void operator()(HANDLE file) const { CloseHandle(file); }
};

struct FindCloser {
    void operator()(HANDLE search) const { FindClose(search); }
};

struct LocalFreeDeleter {
    void operator()(LPWSTR* arguments) const { LocalFree(arguments); }
};

// How much of a full path is its root, which has no name on disk to look up: "C:\" or "\\server\share\".
std::size_t rootLength(const UString& path) {
    if (path.starts_with(u"\\\\")) {
        const std::size_t server = path.find(u'\\', 2);
        const std::size_t share = server == UString::npos ? UString::npos : path.find(u'\\', server + 1);
        return share == UString::npos ? path.size() : share + 1;
    }
    return path.size() >= 3 && path[1] == u':' && path[2] == u'\\' ? 3 : 0;
}

// The name stored on disk for the last component of `path` (the long name where a short one was given), or
// nothing when there is no such entry.
std::optional<UString> nameOnDisk(const UString& path) {
    if (path.find_first_of(u"*?") != UString::npos) return std::nullopt;  // a pattern, not a name
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(wide(path), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    FindClose(search);
    return fromWide(found.cFileName, wcslen(found.cFileName));
}

// Each existing component of a full path in the letter case stored on disk; from the first component that
// does not exist on, the path stays as given. GetLongPathName would be the obvious call, but it keeps the
// case of a component that is already a long name (seen under Wine), and the program key derived from this
// folder must not change with the way the user typed the folder's name.
UString withCaseOnDisk(const UString& fullPath) {
    std::size_t start = rootLength(fullPath);
    UString result = fullPath.substr(0, start);
    while (start < fullPath.size()) {
        std::size_t end = fullPath.find(u'\\', start);
        if (end == UString::npos) end = fullPath.size();
        if (end > start) {
            const auto stored = nameOnDisk(result + fullPath.substr(start, end - start));
            if (!stored) return result + fullPath.substr(start);
            result += *stored;
        }
        if (end < fullPath.size()) result.push_back(u'\\');
        start = end + 1;
    }
    return result;
}

}  // namespace

std::intptr_t Win32Shell::shellExecute(const UString& operation, const UString& file, const UString& parameters,
                                       const UString& directory, ShowCommand show) {
    const HINSTANCE result =
        ShellExecuteW(nullptr, operation.empty() ? L"open" : wide(operation), wide(file), wideOrNull(parameters),
                      wideOrNull(directory), win32::showCommandValue(show));
    return reinterpret_cast<std::intptr_t>(result);
}

UString Win32FileSystem::currentDirectory() {
    const std::optional<UString> full =
        readGrowing([](wchar_t* buffer, DWORD size) { return GetFullPathNameW(L".", size, buffer, nullptr); });
    if (!full) return UString();
    UString path = withCaseOnDisk(*full);
    if (path.empty() || path.back() != u'\\') path.push_back(u'\\');
    return path;
}

UString Win32FileSystem::fullPath(const UString& path) {
    if (path.empty()) return UString();
    return readGrowing([&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(wide(path), size, buffer, nullptr); })
        .value_or(UString());
}

std::optional<UString> Win32FileSystem::tempPath() {
    auto buffer = wideBuffer(MAX_PATH + 1);
    const DWORD length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0 || length > MAX_PATH) return std::nullopt;
    return fromWide(buffer.data(), length);
}

bool Win32FileSystem::fileExists(const UString& path) {
    const DWORD found = attributes(path);
    return found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32FileSystem::directoryExists(const UString& path) {
    const DWORD found = attributes(path);
    return found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<UString> Win32FileSystem::specialFolder(SpecialFolder folder) {
    const int csidl = folder == SpecialFolder::CommonProgramFiles ? CSIDL_PROGRAM_FILES_COMMON : CSIDL_APPDATA;
    wchar_t buffer[MAX_PATH + 1] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer))) return std::nullopt;
    UString path = fromWide(buffer, wcslen(buffer));
    while (path.size() > 3 && path.back() == u'\\') path.pop_back();
    return path;
}

bool Win32FileSystem::createFolders(const UString& path) {
    UString folder = path;
    while (folder.size() > 3 && folder.back() == u'\\') folder.pop_back();
    if (folder.empty()) return false;
    if (directoryExists(folder)) return true;
    // The parent first, down from the first folder that exists; a root or a share that is not there ends it.
    const std::size_t cut = folder.find_last_of(u"\\/");
    if (cut != UString::npos && cut > 0) {
        const UString parent = folder.substr(0, cut);
        if (parent != folder && !parent.ends_with(u':') && !createFolders(parent)) return false;
    }
    // Someone may have made it in the meantime, which is as good.
    return CreateDirectoryW(wide(folder), nullptr) != 0 || directoryExists(folder);
}

bool Win32FileSystem::createEmptyFile(const UString& path) {
    const HANDLE file = CreateFileW(wide(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool Win32FileSystem::deleteFile(const UString& path) {
    return DeleteFileW(wide(path)) != 0;
}

namespace {

// WriteFile goes straight to the system's file cache: there is no buffer in the program to lose.
class Win32WritableFile : public WritableFile {
public:
    explicit Win32WritableFile(HANDLE file) : file_(file) {}
    ~Win32WritableFile() override { CloseHandle(file_); }
    Win32WritableFile(const Win32WritableFile&) = delete;
    Win32WritableFile& operator=(const Win32WritableFile&) = delete;

    bool write(const std::string& bytes) override {
        if (bytes.empty()) return true;
        DWORD written = 0;
        return WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
               written == bytes.size();
    }

private:
    HANDLE file_;
};

}  // namespace

std::unique_ptr<WritableFile> Win32FileSystem::createFile(const UString& path) {
    // CREATE_ALWAYS replaces an existing file's contents, as saving a document over an older one does. Readers
    // are let in; a second writer is not.
    const HANDLE file =
        CreateFileW(wide(path), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<Win32WritableFile>(file);
}

std::optional<std::string> Win32FileSystem::readFileBytes(const UString& path) {
    // Shared for reading and writing: a running program's file, or one another program is still writing, can be read.
    const HANDLE file = CreateFileW(wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::unique_ptr<void, FileCloser> closer(file);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &read, nullptr)) return std::nullopt;
        if (read == 0) return bytes;
        bytes.append(buffer, read);
    }
}

std::optional<std::uint32_t> Win32FileSystem::lastWriteDosTime(const UString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(wide(path), GetFileExInfoStandard, &data)) return std::nullopt;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
    FILETIME local;
    WORD date = 0, time = 0;
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToDosDateTime(&local, &date, &time)) {
        return std::nullopt;
    }
    return (static_cast<std::uint32_t>(date) << 16) | time;
}

bool Win32FileSystem::replaceFile(const UString& source, const UString& target) {
    return MoveFileExW(wide(source), wide(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

std::vector<FolderEntry> Win32FileSystem::listFolder(const UString& folder, const UString& mask) {
    UString pattern = folder;
    if (!pattern.empty() && pattern.back() != u'\\' && pattern.back() != u'/') pattern.push_back(u'\\');
    pattern += mask;
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(wide(pattern), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Nothing there to list: no match, no such folder, or a file where the folder was expected.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_NO_MORE_FILES ||
            error == ERROR_DIRECTORY) {
            return entries;
        }
        throw Error(trimmed(Win32SystemInfo().systemErrorMessage(static_cast<long>(error))));
    }
    const std::unique_ptr<void, FindCloser> closer(search);
    do {
        const UString name = fromWide(found.cFileName, wcslen(found.cFileName));
        if (name == u"." || name == u"..") continue;
        entries.push_back(FolderEntry{name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(search, &found));
    const DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES) {
        throw Error(trimmed(Win32SystemInfo().systemErrorMessage(static_cast<long>(error))));
    }
    return entries;
}

UString Win32FileSystem::privateProfileString(const UString& fileName, const UString& section, const UString& key,
                                              int bufferChars) {
    if (bufferChars <= 0) return UString();
    auto buffer = wideBuffer(bufferChars);
    const DWORD length = GetPrivateProfileStringW(wide(section), wide(key), L"", buffer.data(),
                                                  static_cast<DWORD>(bufferChars), wide(fileName));
    return fromWide(buffer.data(), length);
}

ScreenSize Win32SystemInfo::primaryScreen() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

UString Win32SystemInfo::systemErrorMessage(long code) {
    constexpr DWORD kBufferChars = 1025;
    auto buffer = wideBuffer(kBufferChars);
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        static_cast<DWORD>(code), 0, buffer.data(), kBufferChars, nullptr);
    return fromWide(buffer.data(), length);
}

std::vector<UString> Win32SystemInfo::commandLineArguments() {
    int count = 0;
    const std::unique_ptr<LPWSTR, LocalFreeDeleter> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<UString> result;
    if (!arguments) return result;
    for (int i = 1; i < count; ++i) {
        const wchar_t* argument = arguments.get()[i];
        result.push_back(fromWide(argument, wcslen(argument)));
    }
    return result;
}

UString Win32SystemInfo::programFile() {
    // GetModuleFileName cuts the path to the buffer and fills it, so a full buffer means "try a larger one".
    for (DWORD size = MAX_PATH + 1;; size *= 2) {
        auto buffer = wideBuffer(static_cast<int>(size));
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0) return UString();
        if (length < size) return fromWide(buffer.data(), length);
    }
}

LocalTime Win32SystemInfo::localTime() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

bool Win32SystemInfo::isRemoteSession() {
    return GetSystemMetrics(SM_REMOTESESSION) != 0;
}

UString Win32SystemInfo::computerName() {
    // The system's names have at most 15 characters; a longer one would fail here and read as none.
    constexpr DWORD kBufferChars = 16;
    auto buffer = wideBuffer(kBufferChars);
    DWORD length = kBufferChars;
    if (!GetComputerNameW(buffer.data(), &length)) return UString();
    return fromWide(buffer.data(), length);
}

}  // namespace platform
