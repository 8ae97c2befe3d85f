// The registry settings store: every setting the program keeps on the computer is a text value under
// "SOFTWARE\Mervanta\" + program key + section, with one copy per user (HKEY_CURRENT_USER) and one
// machine-wide copy (HKEY_LOCAL_MACHINE). A write goes to both; a read prefers the user's copy, then the
// machine-wide one, then a default. The program key comes from the folder the program was started in, so two
// installations in different folders keep separate settings. The INI reader for data-link files lives here
// too.
//
// No failure of the registry reaches the user: a failed write is invisible to the caller (its only trace is
// the error record), a failed read gives "ERROR" or the caller's default. Main thread only.
#pragma once

#include <cstdint>

#include "platform/Registry.h"
#include "platform/Text.h"

namespace toolbox {

using platform::UString;

// Derives the program key from the program folder (the current directory, as stored on disk, with a trailing
// separator): the trailing separator goes, every blank and then every "\" becomes "_", every ":" goes, and a
// "\" is appended. "C:\Program Files\Kalvex Floater\" gives "C_Program_Files_Kalvex_Floater\". Called once,
// first in the start-up, before any setting is read.
void MVInitProgramKey();

// The program key as MVInitProgramKey fixed it; empty before, so that a setting touched too early sits
// directly under "SOFTWARE\Mervanta\".
const UString& programKey();

// Forgets the program key, as if MVInitProgramKey had never run. Only for tests, which run many start-ups in
// one process; the program itself never calls it.
void resetProgramKeyForTests();

// The operating system's message text for the last failure to create or open a key for writing. Process-wide,
// empty at start and never cleared by the store.
UString& LastRegistryError();

// Stores `value` as REG_SZ under both roots. Key path, value name and value are cut to 1024 characters (and
// at a null character), the store's buffer limit.
void MVWriteToRegistry(const UString& section, const UString& valueName, const UString& value);

// The stored text, or "ERROR" when the setting is absent or only blanks and control characters under both
// roots. A present value comes back exactly as stored, leading and trailing blanks included.
UString MVReadFromRegistry(const UString& section, const UString& valueName);

// As MVReadFromRegistry, with `defaultValue` in place of "ERROR".
UString MVReadFromRegistryDef(const UString& section, const UString& valueName, const UString& defaultValue);

// The value of `key` in `section` of an INI-format file (UTF-16 with a byte-order mark or 8-bit), at most 255
// characters; empty text when the file, the section or the key is missing.
UString MVReadIniString(const UString& fileName, const UString& section, const UString& key);

// One value under one root: true when it was stored. An empty value name is the key's default value. Building
// the machine-wide key's security descriptor can fail with platform::Error, which is passed on.
bool WriteRegistryString(platform::RegistryRoot root, const UString& keyPath, const UString& valueName,
                         const UString& value);

// One value under one root, or empty text when the key or value is missing or does not fit 1024 characters.
// `extraAccess` adds Win32 access bits to the read rights.
UString ReadRegistryString(platform::RegistryRoot root, const UString& keyPath, const UString& valueName,
                           std::uint32_t extraAccess);

}  // namespace toolbox
