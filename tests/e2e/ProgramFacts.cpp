/*
 * Reads facts about other processes and about program files through Win32 and the native process
 * query. Each query opens its own ProcessHandle with only the access it needs, so no handle
 * outlives the call, and a process that cannot be opened gives an empty result rather than an
 * error. commandLineOf follows pointers in the other process's memory with readFrom: first to its
 * process environment block, then to its parameters, then to the command-line buffer those name.
 * productVersionOf loads the whole version resource into a buffer and looks up ProductVersion
 * under the first language and code page the resource lists.
 */
#include "tests/e2e/ProgramFacts.h"

#include <winternl.h>

#include <cwchar>
#include <vector>

#include "tests/e2e/WinHarness.h"

namespace e2e {
namespace {

// A handle of another process, closed with the object.
class ProcessHandle {
public:
    // When OpenProcess fails, handle_ stays null; callers test get() before using it and the
    // destructor skips closing it.
    ProcessHandle(DWORD access, DWORD processId) : handle_(OpenProcess(access, FALSE, processId)) {}
    ~ProcessHandle() {
        if (handle_ != nullptr) CloseHandle(handle_);
    }
    // Copying is deleted so that no two objects close the same handle.
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

template <typename T>
bool readFrom(HANDLE process, const void* address, T& value) {
    SIZE_T read = 0;
    // A partial copy counts as failure, so a half-filled structure is never reported as read.
    return ReadProcessMemory(process, address, &value, sizeof value, &read) && read == sizeof value;
}

}  // namespace

std::wstring programPathOf(DWORD processId) {
    const ProcessHandle process(PROCESS_QUERY_LIMITED_INFORMATION, processId);
    if (process.get() == nullptr) return {};
    wchar_t path[MAX_PATH * 2] = {};
    DWORD length = MAX_PATH * 2;
    // length goes in as the buffer's size in characters and comes back as the path's length
    // without its terminator, so the string holds exactly the path.
    return QueryFullProcessImageNameW(process.get(), 0, path, &length) ? std::wstring(path, length) : std::wstring();
}

// The command line lives in the process's parameters, which its environment block points at.
std::wstring commandLineOf(DWORD processId) {
    const ProcessHandle process(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, processId);
    if (process.get() == nullptr) return {};
    PROCESS_BASIC_INFORMATION basic{};
    if (NtQueryInformationProcess(process.get(), ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) {
        return {};
    }
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    if (!readFrom(process.get(), basic.PebBaseAddress, peb) ||
        !readFrom(process.get(), peb.ProcessParameters, parameters)) {
        return {};
    }
    // Length is in bytes, not characters: a command line of 10 characters has Length 20 and gives
    // a string of 10.
    std::wstring commandLine(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
    SIZE_T read = 0;
    if (!ReadProcessMemory(process.get(), parameters.CommandLine.Buffer, commandLine.data(),
                           parameters.CommandLine.Length, &read) ||
        read != parameters.CommandLine.Length) {
        return {};
    }
    return commandLine;
}

std::optional<DWORD> waitForProcessExit(DWORD processId, DWORD timeoutMs) {
    // SYNCHRONIZE lets the handle be waited on, and the query right lets waitForExitOf read the
    // exit code.
    const ProcessHandle process(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, processId);
    if (process.get() == nullptr) return std::nullopt;
    return waitForExitOf(process.get(), timeoutMs);
}

std::optional<std::wstring> productVersionOf(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<unsigned char> info(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, info.data())) return std::nullopt;
    WORD* translation = nullptr;
    UINT length = 0;
    // The translation entry is a pair of WORDs, language then code page; fewer than two bytes'
    // worth of pairs means there is no entry to use.
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ||
        length < 2 * sizeof(WORD)) {
        return std::nullopt;
    }
    wchar_t key[64];
    // For language 0x0409 and code page 0x04B0 the key reads
    // \StringFileInfo\040904B0\ProductVersion.
    std::swprintf(key, 64, L"\\StringFileInfo\\%04X%04X\\ProductVersion", translation[0], translation[1]);
    wchar_t* version = nullptr;
    if (!VerQueryValueW(info.data(), key, reinterpret_cast<void**>(&version), &length) || version == nullptr) {
        return std::nullopt;
    }
    return std::wstring(version);
}

bool samePath(const std::wstring& a, const std::wstring& b) {
    // An empty first path never matches, not even another empty one.
    return !a.empty() && _wcsicmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace e2e
