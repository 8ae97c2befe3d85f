#include "platform/win32/RemoteSessionNames.h"

#include <cwchar>
#include <initializer_list>

#include "platform/Error.h"
#include "platform/SystemInfo.h"
#include "platform/win32/WideText.h"

namespace platform::win32 {

namespace {

// The arguments both session APIs take for "the client name of this session": the server the process runs on,
// the session the process runs in and the information class of the client's name.
const HANDLE kCurrentServer = nullptr;
constexpr DWORD kCurrentSession = static_cast<DWORD>(-1);
constexpr int kClientNameClass = 10;

using QuerySessionInformation = BOOL(WINAPI*)(HANDLE server, DWORD session, int infoClass, LPWSTR* buffer,
                                              DWORD* bytes);
using FreeMemory = void(WINAPI*)(PVOID memory);

template <typename Function>
Function entryAs(const LoadedLibrary& library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(library.entry(name)));
}

// Asks `query` for the client name and releases the buffer the API allocated for it with `release`.
std::optional<UString> queryClientName(QuerySessionInformation query, FreeMemory release) {
    LPWSTR buffer = nullptr;
    DWORD bytes = 0;
    if (!query(kCurrentServer, kCurrentSession, kClientNameClass, &buffer, &bytes)) return std::nullopt;
    if (buffer == nullptr) return UString();
    // The byte count includes the terminator; the name ends at the first one either way.
    const std::size_t chars = wcsnlen(buffer, bytes / sizeof(wchar_t));
    UString name = fromWide(buffer, chars);
    if (release != nullptr) release(buffer);
    return name;
}

// Makes sure `library` is loaded from `fileName` with all of `entries`; a library without them is let go again, so
// that the next call tries afresh. Raises Error(`failure`) when it is not usable.
void loadWith(LoadedLibrary& library, const wchar_t* fileName, std::initializer_list<const char*> entries,
              const char16_t* failure) {
    if (library.loaded()) return;
    bool usable = library.load(fileName);
    for (const char* name : entries) usable = usable && library.entry(name) != nullptr;
    if (!usable) {
        library.unload();
        throw Error(failure);
    }
}

}  // namespace

LoadedLibrary::~LoadedLibrary() {
    unload();
}

bool LoadedLibrary::load(const wchar_t* fileName) {
    if (module_ == nullptr) module_ = LoadLibraryW(fileName);
    return module_ != nullptr;
}

void LoadedLibrary::unload() {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
}

FARPROC LoadedLibrary::entry(const char* name) const {
    return module_ != nullptr ? GetProcAddress(module_, name) : nullptr;
}

std::optional<UString> RemoteSessionNames::citrixClientName() {
    // Only a library with both forms of the query is the Citrix one.
    loadWith(citrix_, L"wfapi.dll", {"WFQuerySessionInformationW", "WFQuerySessionInformationA"}, kCitrixLoadError);
    return queryClientName(entryAs<QuerySessionInformation>(citrix_, "WFQuerySessionInformationW"),
                           entryAs<FreeMemory>(citrix_, "WFFreeMemory"));
}

std::optional<UString> RemoteSessionNames::terminalServicesClientName() {
    loadWith(terminalServices_, L"wtsapi32.dll", {"WTSQuerySessionInformationW", "WTSFreeMemory"},
             kTerminalServicesLoadError);
    return queryClientName(entryAs<QuerySessionInformation>(terminalServices_, "WTSQuerySessionInformationW"),
                           entryAs<FreeMemory>(terminalServices_, "WTSFreeMemory"));
}

}  // namespace platform::win32
