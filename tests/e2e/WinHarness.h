// What the end-to-end tests use to drive and observe the Windows program from outside, as a user's tools would:
// processes, windows and their texts, the registry, and windows of our own that receive messages.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A started program; the destructor ends it if it still runs.
class Process {
public:
    Process(const std::wstring& exe, const std::wstring& arguments, const std::wstring& directory);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Waits (processing this thread's messages meanwhile) and returns the exit code, or nothing on time-out.
    std::optional<DWORD> waitForExit(DWORD timeoutMs);
    // Ends the program at once, as the task manager's "End task" does when a program hangs (nothing of the program
    // runs any more), and returns once it has gone.
    void kill();
    DWORD id() const { return info_.dwProcessId; }

private:
    PROCESS_INFORMATION info_{};
};

// Waits for a process to end (processing this thread's messages meanwhile); its exit code, or nothing on time-out.
std::optional<DWORD> waitForExitOf(HANDLE process, DWORD timeoutMs);

std::wstring folderOf(const std::wstring& path);
std::wstring thisProgramFolder();
std::wstring floaterExe();

// Processes this thread's messages for `ms` milliseconds.
void pumpMessages(DWORD ms);
// Polls (pumping messages) until `found` gives a window or the time runs out.
HWND waitForWindow(const wchar_t* className, const wchar_t* title, DWORD timeoutMs, DWORD processId = 0);
bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs);

std::vector<HWND> topLevelWindowsOfClass(const wchar_t* className, DWORD processId = 0);
// Ends every program that owns a top-level window of `className` and waits (5 s each) until it is gone: for programs
// a test did not start itself, such as the progress application a floater started.
void endProgramsWithWindowOfClass(const wchar_t* className);
// Visible top-level windows of any program whose title, or the text of one of whose child windows, is `text`.
std::vector<HWND> visibleWindowsShowing(const std::wstring& text);
std::wstring windowText(HWND window);
std::wstring className(HWND window);
// Texts of all child windows at every depth.
std::vector<std::wstring> childTexts(HWND window);
HWND childWithText(HWND window, const std::wstring& text);

// A modal box (a dialog of class "#32770") of the given process, once it shows.
HWND waitForDialog(DWORD processId, DWORD timeoutMs);
// Presses the button of `dialog` whose text is `caption`; false when there is none.
bool pressButton(HWND dialog, const std::wstring& caption);

// A folder of the shell (CSIDL_APPDATA, CSIDL_PROGRAM_FILES_COMMON) with a trailing backslash.
std::wstring shellFolder(int csidl);
// A text for the tests' output, which is 8-bit: each character cut to its low byte (Latin-1 stays readable).
std::string narrow(const std::wstring& text);
// A UTF-8 file's text; empty when it cannot be read.
std::wstring readUtf8File(const std::wstring& path);
// A file's bytes, read as an editor reads a file another program still writes; empty when it cannot be read.
std::string readFileBytes(const std::wstring& path);
// Writes a DataProvider file as the system's data-link editor does: UTF-16 with a byte-order mark, section "oledb".
void writeDataProviderFile(const std::wstring& path, const std::wstring& oleDbConnectionString);

// The registry key of the floater's settings for a program folder: SOFTWARE\Mervanta\<program key><section>.
std::wstring settingsKey(const std::wstring& programFolder, const std::wstring& section);
std::optional<std::wstring> readString(HKEY root, const std::wstring& path, const std::wstring& name);
void writeString(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& value);
void deleteTree(HKEY root, const std::wstring& path);

// A window of ours, of a given class and title, that records the messages it receives with the name of the
// global atom in lParam read while the message is handled.
class RecordingWindow {
public:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::wstring atomName;
    };
    RecordingWindow(const wchar_t* className, const wchar_t* title);
    ~RecordingWindow();
    HWND handle() const { return window_; }
    const std::vector<Message>& received() const { return received_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_ = nullptr;
    std::vector<Message> received_;
};

}  // namespace e2e
