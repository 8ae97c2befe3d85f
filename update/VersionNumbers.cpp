/*
 * Turns version texts and files into integers the update check can compare, and chooses which
 * local file a check is about. A file's number is its product version's digits, or else its DOS
 * date stamp.
 */
#include "update/VersionNumbers.h"

#include <algorithm>

#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "toolbox/ToolboxPaths.h"
#include "update/ProgramFile.h"

namespace update {

std::optional<long long> versionNumberOfText(UStringView text) {
    UString digits;
    for (char16_t c : text) {
        if (c != u'.') digits.push_back(c);
    }
    // "4.00.1" becomes "4001" and passes; "4.0a" fails, and so does ".", which leaves no digits.
    const bool allDigits =
        !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    if (!allDigits) return std::nullopt;
    // The parse is 32-bit, so "9999999999" gives nothing even though each character is a digit.
    const std::optional<std::int32_t> number = platform::parseInt(digits);
    if (!number) return std::nullopt;
    return *number;
}

long long FileDateStamp(const UString& path) {
    return platform::fileSystem().lastWriteDosTime(path).value_or(1);
}

std::optional<long long> productVersionNumber(const UString& path) {
    const std::optional<std::string> bytes = platform::fileSystem().readFileBytes(path);
    if (!bytes) return std::nullopt;
    const ProgramFileFacts facts = readProgramFacts(*bytes);
    if (!facts.productVersion) return std::nullopt;
    return versionNumberOfText(*facts.productVersion);
}

long long fileVersionNumber(const UString& path) {
    const std::optional<long long> product = productVersionNumber(path);
    // A file with no usable product version still gets its date stamp, so this never comes back
    // empty.
    return product ? *product : FileDateStamp(path);
}

LocalFile localVersion(const UString& target) {
    platform::FileSystem& files = platform::fileSystem();
    if (files.fileExists(target)) return {target, fileVersionNumber(target)};
    const UString inProgramFolder = toolbox::MVProgramFolder() + fileNameOf(target);
    // With an empty program folder, inProgramFolder would be just the bare file name, a path
    // relative to the current folder.
    if (!toolbox::MVProgramFolder().empty() && files.fileExists(inProgramFolder)) {
        return {inProgramFolder, fileVersionNumber(inProgramFolder)};
    }
    // 0 marks that no local file was found.
    return {target, 0};
}

UString fileNameOf(const UString& path) {
    const std::size_t separator = path.find_last_of(u"\\/");
    return separator == UString::npos ? path : path.substr(separator + 1);
}

}  // namespace update
