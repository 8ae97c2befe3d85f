// Version numbers as the update check compares them: a dotted version text read as the integer its digits form
// once the dots are removed ("4.00.1" is 4001), which works while both sides write the same number of digits in
// each part. A file's version number comes from its version resource, or from its last-write time when it has
// none.
#pragma once

#include <optional>

#include "platform/Text.h"

namespace update {

using platform::UString;
using platform::UStringView;

// The number of a dotted version text; nothing unless, without its dots, it is decimal digits only (no sign, no
// letters, no blanks inside) that fit 32 bits.
std::optional<long long> versionNumberOfText(UStringView text);

// The packed DOS date and time of the file's last write (date in the upper 16 bits), or 1 when the file does not
// exist.
long long FileDateStamp(const UString& path);

// The number of the file's product version (ProductVersion of the first translation of its version resource);
// nothing when the file cannot be read, has no version resource or its version is not a number.
std::optional<long long> productVersionNumber(const UString& path);

// The product version number, or the last-write date stamp when there is none.
long long fileVersionNumber(const UString& path);

// The file an update check is about and its version number: the target when it exists, else the file of the same
// name in the program folder when that exists, else the target with the number 0.
struct LocalFile {
    UString path;
    long long version = 0;
};
LocalFile localVersion(const UString& target);

// The bare file name of a path (what follows the last "\" or "/").
UString fileNameOf(const UString& path);

}  // namespace update
