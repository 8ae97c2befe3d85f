// Small Windows program images made in the test: a DOS header, the PE headers, one ".rsrc" section with a version
// resource, laid out as a linker lays them out, so that each test can change one field and see what the reader
// makes of it. The offsets of the fields the tests change are given here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace update::testing {

struct StringTable {
    std::u16string key;  // language and code page in hexadecimal, "041D04E4"
    std::u16string productVersion;
};

struct ProgramImage {
    std::uint16_t machine = 0x014C;          // i386
    std::uint16_t characteristics = 0x0102;  // executable image, 32-bit machine
    bool plus = false;                       // PE32+ (64-bit) optional header
    bool withResources = true;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> translations = {{0x041D, 1252}};
    std::vector<StringTable> tables = {{u"041D04E4", u"4.00.1"}};

    std::string build() const;
};

// Where things are in a built image (the DOS header points at the PE signature at 0x40).
inline constexpr std::size_t kPeSignatureOffset = 0x40;
inline constexpr std::size_t kSectionCountOffset = kPeSignatureOffset + 6;
inline constexpr std::size_t kSectionDataOffset = 0x200;  // the resource section's data in the file
inline constexpr std::size_t kVersionResourceOffset = kSectionDataOffset + 0x58;

// The image's section header (right after the optional header).
std::size_t sectionHeaderOffset(const ProgramImage& image);

void putU16(std::string& bytes, std::size_t offset, std::uint16_t value);
void putU32(std::string& bytes, std::size_t offset, std::uint32_t value);

}  // namespace update::testing
