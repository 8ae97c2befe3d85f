/*
 * Drives and observes programs from outside through Win32. Process owns a started program's
 * handles; window searches enumerate top-level or child windows through plain callbacks that fill
 * a search structure; registry and file helpers read and write what the program keeps. Every wait
 * polls against a GetTickCount64 deadline while pumping this thread's messages, so windows this
 * thread owns, such as a RecordingWindow, keep receiving messages during the wait. RecordingWindow
 * ties its object to its window through the creation parameter and stores each message in the
 * registered range that it receives.
 */
#include "tests/e2e/WinHarness.h"

#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "tests/support/DataLinkFile.h"

namespace e2e {

Process::Process(const std::wstring& exe, const std::wstring& arguments, const std::wstring& directory) {
    // The program path is quoted so that a path with spaces stays one argument; CreateProcessW may
    // write into this buffer, which is why it is a non-const string.
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // Handles are not inherited, and info_ receives the process and thread handles that the
    // destructor closes.
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, directory.c_str(),
                        &startup, &info_)) {
        throw std::runtime_error("CreateProcess failed: " + std::to_string(GetLastError()));
    }
}

Process::~Process() {
    // A zero-time wait tells a running program (WAIT_TIMEOUT) from one that has ended, so only a
    // running one is killed.
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) kill();
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

void Process::kill() {
    // A killed program reports exit code 99 to anyone who waits for it.
    TerminateProcess(info_.hProcess, 99);
    WaitForSingleObject(info_.hProcess, 5000);
}

std::optional<DWORD> Process::waitForExit(DWORD timeoutMs) {
    return waitForExitOf(info_.hProcess, timeoutMs);
}

std::optional<DWORD> waitForExitOf(HANDLE process, DWORD timeoutMs) {
    // The deadline is fixed once, so the time spent handling messages does not stretch the total
    // wait.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (true) {
        const ULONGLONG now = GetTickCount64();
        // The remaining time is clamped to 0 rather than wrapping around: a deadline already
        // passed gives one last check without waiting.
        const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
        // This also returns when input arrives for this thread (QS_ALLINPUT); the loop then pumps
        // that input and waits again for whatever time is left.
        const DWORD result = MsgWaitForMultipleObjects(1, &process, FALSE, left, QS_ALLINPUT);
        if (result == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process, &code);
            return code;
        }
        if (result == WAIT_TIMEOUT) return std::nullopt;
        // Handles the waiting messages without sleeping, then waits again.
        pumpMessages(0);
    }
}

std::wstring folderOf(const std::wstring& path) {
    // npos + 1 wraps to 0, so a path without a separator gives an empty folder; "C:\a\b.exe" gives
    // "C:\a\".
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring thisProgramFolder() {
    wchar_t path[MAX_PATH];
    // A null module means this test program's own file, so the floater is looked for beside it.
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return folderOf(path);
}

std::wstring floaterExe() {
    return thisProgramFolder() + L"KalvexFloater.exe";
}

void pumpMessages(DWORD ms) {
    const ULONGLONG deadline = GetTickCount64() + ms;
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // With ms of 0 the queue is emptied once and the loop ends at once, because the deadline
        // has already been reached.
        if (ms > 0) Sleep(10);
    } while (GetTickCount64() < deadline);
}

bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    // The condition is checked before any wait, so with a timeout of 0 it is checked exactly once.
    while (!condition()) {
        if (GetTickCount64() >= deadline) return false;
        pumpMessages(50);
    }
    return true;
}

namespace {

// Enumeration callbacks must be stdcall functions, which a lambda is not on i686.
struct ClassSearch {
    const wchar_t* wantedClass;
    // 0 accepts windows of any process.
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK collectOfClass(HWND window, LPARAM data) {
    auto& s = *reinterpret_cast<ClassSearch*>(data);
    // Returning TRUE continues the enumeration, so every window that matches is collected.
    if (className(window) != s.wantedClass) return TRUE;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (s.processId == 0 || owner == s.processId) s.found.push_back(window);
    return TRUE;
}

BOOL CALLBACK collectAll(HWND window, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

BOOL CALLBACK collectText(HWND child, LPARAM data) {
    reinterpret_cast<std::vector<std::wstring>*>(data)->push_back(windowText(child));
    return TRUE;
}

struct TextSearch {
    // Refers to the caller's string; the structure lives only for one enumeration inside
    // childWithText.
    const std::wstring& text;
    HWND found;
};

BOOL CALLBACK findText(HWND child, LPARAM data) {
    auto& s = *reinterpret_cast<TextSearch*>(data);
    if (windowText(child) != s.text) return TRUE;
    s.found = child;
    // FALSE stops the enumeration at the first child whose text matches exactly.
    return FALSE;
}

}  // namespace

std::vector<HWND> topLevelWindowsOfClass(const wchar_t* wantedClass, DWORD processId) {
    ClassSearch search{wantedClass, processId, {}};
    EnumWindows(collectOfClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void endProgramsWithWindowOfClass(const wchar_t* className) {
    for (HWND window : topLevelWindowsOfClass(className)) {
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        // A process that cannot be opened is skipped.
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
    }
}

std::vector<HWND> visibleWindowsShowing(const std::wstring& text) {
    std::vector<HWND> all;
    EnumWindows(collectAll, reinterpret_cast<LPARAM>(&all));
    std::vector<HWND> showing;
    for (HWND window : all) {
        // A window matches by its own title or by any descendant's text; only visible top-level
        // windows count, so a hidden window holding the text does not.
        if (IsWindowVisible(window) && (windowText(window) == text || childWithText(window, text) != nullptr))
            showing.push_back(window);
    }
    return showing;
}

HWND waitForWindow(const wchar_t* wantedClass, const wchar_t* title, DWORD timeoutMs, DWORD processId) {
    HWND found = nullptr;
    waitUntil(
        [&] {
            for (HWND window : topLevelWindowsOfClass(wantedClass, processId)) {
                // A null title accepts a window of the class on class alone; the first one in
                // enumeration order is taken.
                if (title == nullptr || windowText(window) == title) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    // Stays null when the time runs out, since found is set only on a match.
    return found;
}

std::wstring windowText(HWND window) {
    wchar_t text[1024] = {};
    // Texts are cut to 1023 characters; a window without text gives an empty string.
    GetWindowTextW(window, text, 1024);
    return text;
}

std::wstring className(HWND window) {
    wchar_t text[256] = {};
    GetClassNameW(window, text, 256);
    return text;
}

std::vector<std::wstring> childTexts(HWND window) {
    std::vector<std::wstring> texts;
    EnumChildWindows(window, collectText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

HWND childWithText(HWND window, const std::wstring& text) {
    TextSearch search{text, nullptr};
    EnumChildWindows(window, findText, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND waitForDialog(DWORD processId, DWORD timeoutMs) {
    // #32770 is the system's dialog class, which message boxes also use.
    return waitForWindow(L"#32770", nullptr, timeoutMs, processId);
}

bool pressButton(HWND dialog, const std::wstring& caption) {
    HWND button = childWithText(dialog, caption);
    if (button == nullptr) return false;
    // The click is posted, not sent, so pressing a modal box's button does not block this thread
    // until the box's handler returns.
    PostMessageW(button, BM_CLICK, 0, 0);
    return true;
}

std::wstring shellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    std::wstring folder = path;
    // When the folder cannot be found, the empty result stays empty instead of becoming a lone
    // backslash.
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    return folder;
}

std::string narrow(const std::wstring& text) {
    std::string result;
    result.reserve(text.size());
    // Only characters up to U+00FF survive intact: 'ä' (U+00E4) becomes the byte 0xE4.
    for (wchar_t c : text) result += static_cast<char>(c);
    return result;
}

std::wstring readUtf8File(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A conversion of zero input bytes fails, so a missing or empty file returns early.
    if (bytes.empty()) return {};
    // The first call only measures the UTF-16 length; the second fills a string of exactly that
    // size.
    const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
    return text;
}

std::string readFileBytes(const std::wstring& path) {
    // Sharing write and delete lets the file be opened while another program still has it open for
    // writing.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

void writeDataProviderFile(const std::wstring& path, const std::wstring& oleDbConnectionString) {
    // Windows' wchar_t is UTF-16, as the shared writer's char16_t.
    support::writeDataLinkFile(path, std::u16string(oleDbConnectionString.begin(), oleDbConnectionString.end()));
}

std::wstring settingsKey(const std::wstring& programFolder, const std::wstring& section) {
    std::wstring key = programFolder;
    // A trailing backslash is dropped, so a folder gives the same key with or without one.
    if (!key.empty() && key.back() == L'\\') key.pop_back();
    std::wstring derived;
    for (wchar_t c : key) {
        // Spaces and backslashes become underscores and colons are dropped: "C:\Program Files\X"
        // gives "C_Program_Files_X", and so the key SOFTWARE\Mervanta\C_Program_Files_X\<section>.
        if (c == L' ' || c == L'\\') {
            derived += L'_';
        } else if (c != L':') {
            derived += c;
        }
    }
    return L"SOFTWARE\\Mervanta\\" + derived + L"\\" + section;
}

std::optional<std::wstring> readString(HKEY root, const std::wstring& path, const std::wstring& name) {
    wchar_t buffer[2048] = {};
    // size is in bytes, as RegGetValueW expects; RRF_RT_REG_SZ makes a value of any other type
    // fail to read, so it gives nothing.
    DWORD size = sizeof(buffer);
    if (RegGetValueW(root, path.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(buffer);
}

void writeString(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& value) {
    HKEY key = nullptr;
    // Opens the key if it exists; otherwise creates it along with any missing parent keys.
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot create a registry key");
    }
    RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void deleteTree(HKEY root, const std::wstring& path) {
    // Deletes the key together with all its subkeys and values.
    RegDeleteTreeW(root, path.c_str());
}

RecordingWindow::RecordingWindow(const wchar_t* wantedClass, const wchar_t* title) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &RecordingWindow::procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = wantedClass;
    RegisterClassW(&windowClass);  // fails harmlessly when the class is registered already
    window_ = CreateWindowExW(0, wantedClass, title, WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                              GetModuleHandleW(nullptr), this);
    if (window_ == nullptr) throw std::runtime_error("cannot create a recording window");
}

RecordingWindow::~RecordingWindow() {
    DestroyWindow(window_);
}

LRESULT CALLBACK RecordingWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE comes before any message this class records, so the object is linked before
    // recording can start.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // 0xC000 to 0xFFFF is the range that RegisterWindowMessage hands out; other messages, and any
    // that arrive before the link is made, go to the default handling.
    if (self != nullptr && message >= 0xC000 && message <= 0xFFFF) {
        wchar_t name[256] = {};
        // The atom name is read now, while the message is being handled; a zero low word records
        // an empty name.
        if (LOWORD(lParam) != 0) GlobalGetAtomNameW(static_cast<ATOM>(LOWORD(lParam)), name, 256);
        self->received_.push_back({message, wParam, lParam, name});
        // Replies 1 to every recorded message.
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace e2e
