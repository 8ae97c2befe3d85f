#include "tools/peers/KalvexDental/CommandFile.h"

#include <utility>

#include "platform/Text.h"
#include "tools/peers/PeerSupport.h"

namespace kalvexdental {

namespace {

// A command is one short line; whatever lies beyond this is never looked at.
constexpr DWORD kMaxReadBytes = 4096;

bool operator==(const FILETIME& a, const FILETIME& b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

std::wstring firstLine(const std::string& content) {
    std::string_view bytes = content;
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    bytes = bytes.substr(0, bytes.find_first_of("\r\n"));
    const platform::UString text = platform::fromUtf8(bytes);
    return std::wstring(text.begin(), text.end());
}

}  // namespace

CommandFile::CommandFile(std::wstring path) : path_(std::move(path)) {
    if (const auto now = look()) last_ = *now;
}

std::optional<CommandFile::Snapshot> CommandFile::look() const {
    const peers::FileHandle file(CreateFileW(path_.c_str(), GENERIC_READ,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Snapshot{};
        return std::nullopt;
    }
    Snapshot now;
    now.exists = true;
    if (!GetFileTime(file.get(), nullptr, nullptr, &now.written)) return std::nullopt;
    now.content.resize(kMaxReadBytes);
    DWORD read = 0;
    if (!ReadFile(file.get(), now.content.data(), kMaxReadBytes, &read, nullptr)) return std::nullopt;
    now.content.resize(read);
    return now;
}

std::optional<std::wstring> CommandFile::changedFirstLine() {
    const std::optional<Snapshot> now = look();
    if (!now) return std::nullopt;
    // The time alone misses a rewrite within the file system's clock step, the content alone misses the same
    // command written twice; together they catch both.
    const bool changed =
        now->exists != last_.exists || !(now->written == last_.written) || now->content != last_.content;
    last_ = *now;
    if (!changed || !now->exists) return std::nullopt;
    return firstLine(now->content);
}

}  // namespace kalvexdental
