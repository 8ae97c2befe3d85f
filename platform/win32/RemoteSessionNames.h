// The client device's name in a remote session, from the two session APIs that may be present: Citrix's, in
// wfapi.dll, which only Citrix servers have, and Terminal Services', in wtsapi32.dll. Both libraries are loaded at
// run time, so that the program starts on systems without them, and kept once they loaded.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/Text.h"

namespace platform::win32 {

// A library loaded at run time and freed with its owner.
class LoadedLibrary {
public:
    LoadedLibrary() = default;
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    // Loads `fileName` unless loaded already; false when the system cannot.
    bool load(const wchar_t* fileName);
    void unload();
    bool loaded() const { return module_ != nullptr; }
    // The entry point `name`, or null when the library has none (or is not loaded).
    FARPROC entry(const char* name) const;

private:
    HMODULE module_ = nullptr;
};

class RemoteSessionNames {
public:
    // See SystemInfo::citrixClientName and SystemInfo::terminalServicesClientName.
    std::optional<UString> citrixClientName();
    std::optional<UString> terminalServicesClientName();

private:
    LoadedLibrary citrix_;
    LoadedLibrary terminalServices_;
};

}  // namespace platform::win32
