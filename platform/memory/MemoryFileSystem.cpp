#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "platform/Error.h"
#include "platform/memory/BufferText.h"
#include "platform/memory/MemoryServices.h"
#include "platform/memory/PrivateProfile.h"

namespace platform {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The "*" and "?" of a FindFirstFile mask against one name, without regard to case.
bool matchesMask(UStringView name, UStringView mask) {
    // Windows reads "*.*" as every name, with or without a dot.
    if (mask == u"*.*") return true;
    std::size_t n = 0, m = 0;
    // Where the last "*" stood and how much of the name it had taken, to widen it when the rest fails.
    std::size_t star = UStringView::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            star = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == u'?' || toUpper(mask[m]) == toUpper(name[n]))) {
            ++m;
            ++n;
        } else if (star != UStringView::npos) {
            m = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*') ++m;
    return m == mask.size();
}

UString withoutTrailingSeparator(const UString& folder) {
    UString trimmedFolder = folder;
    while (trimmedFolder.size() > 1 && trimmedFolder.back() == u'/') trimmedFolder.pop_back();
    return trimmedFolder;
}

}  // namespace

std::filesystem::path MemoryFileSystem::nativePath(const UString& path) const {
    std::filesystem::path native(toUtf8(path));
    if (native.is_relative() && !current.empty()) native = std::filesystem::path(toUtf8(current)) / native;
    return native;
}

UString MemoryFileSystem::fullPath(const UString& path) {
    if (path.empty()) return UString();
    return fromUtf8(nativePath(path).lexically_normal().string());
}

// Neither question may throw: a path that cannot be examined (no rights, a name too long) is simply not there.
bool MemoryFileSystem::fileExists(const UString& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(nativePath(path), error);
}

bool MemoryFileSystem::directoryExists(const UString& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(nativePath(path), error);
}

std::optional<UString> MemoryFileSystem::specialFolder(SpecialFolder folder) {
    const std::optional<UString>& chosen = folder == SpecialFolder::CommonProgramFiles ? commonProgramFiles : appData;
    if (!chosen) return std::nullopt;
    return withoutTrailingSeparator(*chosen);
}

bool MemoryFileSystem::createFolders(const UString& path) {
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(nativePath(path), error);
    return directoryExists(path);
}

bool MemoryFileSystem::createEmptyFile(const UString& path) {
    if (path.empty()) return false;
    // "x": exclusive creation, which fails when the name is taken, as CREATE_NEW does.
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(nativePath(path).c_str(), "wx"));
    return file != nullptr;
}

bool MemoryFileSystem::locked(const UString& path) const {
    return std::any_of(lockedFiles.begin(), lockedFiles.end(),
                       [&](const UString& held) { return nativePath(held) == nativePath(path); });
}

bool MemoryFileSystem::deleteFile(const UString& path) {
    if (!fileExists(path) || locked(path)) return false;
    std::error_code error;
    return std::filesystem::remove(nativePath(path), error);
}

namespace {

// A real file through the C library, flushed after every write so that nothing waits in the library's buffer.
class MemoryWritableFile : public WritableFile {
public:
    explicit MemoryWritableFile(std::FILE* file) : file_(file) {}
    bool write(const std::string& bytes) override {
        return std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) == bytes.size() && std::fflush(file_.get()) == 0;
    }

private:
    std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace

std::unique_ptr<WritableFile> MemoryFileSystem::createFile(const UString& path) {
    if (path.empty() || locked(path)) return nullptr;
    std::FILE* file = std::fopen(nativePath(path).c_str(), "wb");
    if (file == nullptr) return nullptr;
    return std::make_unique<MemoryWritableFile>(file);
}

std::optional<std::string> MemoryFileSystem::readFileBytes(const UString& path) {
    if (!fileExists(path)) return std::nullopt;
    std::ifstream file(nativePath(path), std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::uint32_t> MemoryFileSystem::lastWriteDosTime(const UString& path) {
    if (!fileExists(path)) return std::nullopt;
    std::error_code error;
    const auto written = std::filesystem::last_write_time(nativePath(path), error);
    if (error) return std::nullopt;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
    const auto date =
        static_cast<std::uint32_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    const auto time = static_cast<std::uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return (date << 16) | time;
}

bool MemoryFileSystem::replaceFile(const UString& source, const UString& target) {
    if (!fileExists(source) || locked(source) || locked(target) || directoryExists(target)) return false;
    std::error_code error;
    std::filesystem::rename(nativePath(source), nativePath(target), error);
    return !error;
}

std::vector<FolderEntry> MemoryFileSystem::listFolder(const UString& folder, const UString& mask) {
    const UString listed = withoutTrailingSeparator(folder);
    for (const UString& refused : refusedListings) {
        if (withoutTrailingSeparator(refused) == listed) throw Error(u"Access is denied.");
    }
    std::vector<FolderEntry> entries;
    if (!directoryExists(listed)) return entries;
    std::error_code error;
    // The order readdir gives, which is the order the file system keeps, as FindNextFile's is on Windows.
    std::filesystem::directory_iterator it(nativePath(listed), error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const UString name = fromUtf8(it->path().filename().string());
        if (!matchesMask(name, mask)) continue;
        std::error_code kind;
        entries.push_back(FolderEntry{name, it->is_directory(kind)});
    }
    if (error) throw Error(fromUtf8(error.message()));
    return entries;
}

UString MemoryFileSystem::privateProfileString(const UString& fileName, const UString& section, const UString& key,
                                               int bufferChars) {
    // A name without any folder is the Windows folder's, not the current directory's; a relative path that has a
    // folder counts from the current directory.
    UString path = fileName;
    if (fileName.find_first_of(u"/\\") == UString::npos) {
        if (!windowsFolder) return UString();
        path = withoutTrailingSeparator(*windowsFolder) + u"/" + fileName;
    }
    if (!fileExists(path)) return UString();
    std::ifstream file(nativePath(path), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto value = profileValue(decodeProfileText(bytes), section, key);
    return textThroughBuffer(value.value_or(UString()), bufferChars);
}

}  // namespace platform
