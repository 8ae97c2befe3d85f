#include "tools/peers/tessel32/TesselLog.h"

#include <windows.h>

#include <vector>

#include "platform/Text.h"
#include "tools/peers/PeerSupport.h"

namespace tessel32 {

namespace {

std::wstring besideThisProgram(const wchar_t* fileName) {
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    std::wstring path(buffer.data(), length);
    const std::size_t slash = path.find_last_of(L"\\/");
    return (slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1)) + fileName;
}

}  // namespace

TesselLog::TesselLog() : path_(peers::environmentVariable(L"KF_TESSEL_LOG")) {
    if (path_.empty()) path_ = besideThisProgram(L"tessel32-log.txt");
}

bool TesselLog::append(const std::wstring& line) const {
    const std::string bytes = platform::toUtf8(platform::UString(line.begin(), line.end())) + "\n";
    const peers::FileHandle file(CreateFileW(path_.c_str(), FILE_APPEND_DATA,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    DWORD written = 0;
    return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
           written == bytes.size();
}

}  // namespace tessel32
