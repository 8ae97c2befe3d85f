#include "tools/peers/VAVeredivaDidI4/EventLog.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/Text.h"

namespace progressapp {

namespace {

std::wstring environmentVariable(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return {};
    std::vector<wchar_t> buffer(size);
    const DWORD length = GetEnvironmentVariableW(name, buffer.data(), size);
    return length > 0 && length < size ? std::wstring(buffer.data(), length) : std::wstring();
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

EventLog::EventLog() : path_(environmentVariable(L"KF_PROGRESS_LOG")) {}

void EventLog::write(const std::wstring& line) const {
    if (path_.empty()) return;
    platform::UString text;
    for (const wchar_t c : line) {
        if (c == L'\r') {
            text += u"\\r";
        } else if (c == L'\n') {
            text += u"\\n";
        } else {
            text.push_back(static_cast<char16_t>(c));
        }
    }
    const std::string bytes = platform::toUtf8(text) + "\n";
    const std::unique_ptr<FILE, FileCloser> file(_wfopen(path_.c_str(), L"ab"));
    if (file) std::fwrite(bytes.data(), 1, bytes.size(), file.get());
}

}  // namespace progressapp
