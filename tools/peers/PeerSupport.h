// Small Win32 helpers that two stand-in peers (KalvexDental and tessel32, beside this file) need. Header-only,
// because each peer is built from its own folder alone.
#pragma once

#include <windows.h>

// Needs windows.h before it.
#include <shellapi.h>

#include <string>
#include <vector>

namespace peers {

// The value of an environment variable; empty when it is unset or empty.
inline std::wstring environmentVariable(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return {};
    std::vector<wchar_t> buffer(size);
    const DWORD length = GetEnvironmentVariableW(name, buffer.data(), size);
    return length > 0 && length < size ? std::wstring(buffer.data(), length) : std::wstring();
}

// The arguments after the program name, split by the system's own rules (quotes group words).
inline std::vector<std::wstring> commandLineArguments() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> result;
    if (arguments == nullptr) return result;
    for (int i = 1; i < count; ++i) result.emplace_back(arguments[i]);
    LocalFree(arguments);
    return result;
}

// A kernel handle owned by exactly one object.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (valid()) CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// A GDI font owned by exactly one object.
class Font {
public:
    explicit Font(HFONT font) : font_(font) {}
    ~Font() {
        if (font_ != nullptr) DeleteObject(font_);
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    HFONT get() const { return font_; }

private:
    HFONT font_;
};

// Sets the font of a control: the owned font when there is one, else the system's dialog font.
inline void useFont(HWND control, HFONT font = nullptr) {
    if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

}  // namespace peers
