// What the end-to-end tests learn about running programs and program files from outside, as the system's own tools
// show it: which file a process runs, the command line it was started with, and a file's version resource.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace e2e {

// The full path of the file a running process was started from; empty when the process cannot be asked.
std::wstring programPathOf(DWORD processId);
// The command line a running process was given, as it reads it itself (GetCommandLineW); empty when it cannot be read.
std::wstring commandLineOf(DWORD processId);
// Waits for a process this test did not start to end; its exit code, or nothing on time-out (or when it is gone
// already and cannot be asked).
std::optional<DWORD> waitForProcessExit(DWORD processId, DWORD timeoutMs);
// The ProductVersion of the first translation of a file's version resource, as Windows reads it.
std::optional<std::wstring> productVersionOf(const std::wstring& path);
// Whether two paths name the same file (without regard to case).
bool samePath(const std::wstring& a, const std::wstring& b);

}  // namespace e2e
