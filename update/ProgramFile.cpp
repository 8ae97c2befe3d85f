#include "update/ProgramFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace update {
namespace {

// Little-endian reads that answer nothing instead of reading past the end. Offsets are 64-bit so that sums of
// 32-bit fields taken from the file cannot wrap around.
class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}

    bool has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    std::optional<std::uint16_t> u16(std::uint64_t offset) const {
        if (!has(offset, 2)) return std::nullopt;
        return static_cast<std::uint16_t>(byte(offset) | byte(offset + 1) << 8);
    }
    std::optional<std::uint32_t> u32(std::uint64_t offset) const {
        if (!has(offset, 4)) return std::nullopt;
        return static_cast<std::uint32_t>(byte(offset) | byte(offset + 1) << 8 | byte(offset + 2) << 16 |
                                          static_cast<std::uint32_t>(byte(offset + 3)) << 24);
    }
    bool holds(std::uint64_t offset, std::string_view text) const {
        return has(offset, text.size()) && bytes_.substr(offset, text.size()) == text;
    }
    // Requires has(offset, length).
    Bytes part(std::uint64_t offset, std::uint64_t length) const { return Bytes(bytes_.substr(offset, length)); }
    std::uint64_t size() const { return bytes_.size(); }

private:
    std::uint32_t byte(std::uint64_t offset) const { return static_cast<unsigned char>(bytes_[offset]); }

    std::string_view bytes_;
};

constexpr std::uint16_t kMachineI386 = 0x014C;
constexpr std::uint16_t kExecutableImage = 0x0002;
constexpr std::uint16_t kDll = 0x2000;
constexpr std::uint16_t kPe32Magic = 0x010B;
constexpr std::uint16_t kPe32PlusMagic = 0x020B;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::uint32_t kVersionResourceType = 16;  // RT_VERSION
constexpr std::uint32_t kVersionResourceName = 1;   // VS_VERSION_INFO
constexpr std::uint64_t kSectionHeaderSize = 40;

struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t virtualSize = 0;
    std::uint32_t rawOffset = 0;
    std::uint32_t rawSize = 0;
};

struct PeImage {
    std::uint16_t machine = 0;
    std::uint16_t characteristics = 0;
    std::uint16_t magic = 0;
    std::uint32_t resourceRva = 0;  // 0: no resources
    std::vector<Section> sections;

    // Where `length` bytes at `rva` are in the file, when a section holds all of them in its file data.
    std::optional<std::uint64_t> fileOffset(std::uint64_t rva, std::uint64_t length) const {
        for (const Section& section : sections) {
            if (rva < section.virtualAddress) continue;
            const std::uint64_t into = rva - section.virtualAddress;
            if (into < section.rawSize && length <= section.rawSize - into) return section.rawOffset + into;
        }
        return std::nullopt;
    }
};

// The headers of a whole PE image: "MZ", the "PE\0\0" signature where the DOS header points, the file header, an
// optional header of a known kind, and a section table whose every section's data lies inside the file (a file cut
// short is not a program, however much of it is there).
std::optional<PeImage> readPeImage(const Bytes& bytes) {
    if (!bytes.holds(0, "MZ")) return std::nullopt;
    const std::optional<std::uint32_t> peOffset = bytes.u32(0x3C);
    if (!peOffset || !bytes.holds(*peOffset, std::string_view("PE\0\0", 4))) return std::nullopt;
    const std::uint64_t fileHeader = std::uint64_t{*peOffset} + 4;
    const std::optional<std::uint16_t> machine = bytes.u16(fileHeader);
    const std::optional<std::uint16_t> sectionCount = bytes.u16(fileHeader + 2);
    const std::optional<std::uint16_t> optionalHeaderSize = bytes.u16(fileHeader + 16);
    const std::optional<std::uint16_t> characteristics = bytes.u16(fileHeader + 18);
    if (!machine || !sectionCount || !optionalHeaderSize || !characteristics) return std::nullopt;

    const std::uint64_t optionalHeader = fileHeader + 20;
    if (!bytes.has(optionalHeader, *optionalHeaderSize)) return std::nullopt;
    const Bytes optional = bytes.part(optionalHeader, *optionalHeaderSize);
    PeImage image;
    image.machine = *machine;
    image.characteristics = *characteristics;
    image.magic = optional.u16(0).value_or(0);
    std::uint64_t directoryCountAt = 0;
    if (image.magic == kPe32Magic) {
        directoryCountAt = 92;
    } else if (image.magic == kPe32PlusMagic) {
        directoryCountAt = 108;
    } else {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> directoryCount = optional.u32(directoryCountAt);
    if (!directoryCount) return std::nullopt;
    if (*directoryCount > kResourceDirectoryIndex) {
        image.resourceRva = optional.u32(directoryCountAt + 4 + 8 * kResourceDirectoryIndex).value_or(0);
    }

    const std::uint64_t sectionTable = optionalHeader + *optionalHeaderSize;
    if (!bytes.has(sectionTable, kSectionHeaderSize * *sectionCount)) return std::nullopt;
    for (std::uint64_t i = 0; i < *sectionCount; ++i) {
        const std::uint64_t header = sectionTable + kSectionHeaderSize * i;
        Section section;
        section.virtualSize = *bytes.u32(header + 8);
        section.virtualAddress = *bytes.u32(header + 12);
        section.rawSize = *bytes.u32(header + 16);
        section.rawOffset = *bytes.u32(header + 20);
        if (section.rawSize != 0 && !bytes.has(section.rawOffset, section.rawSize)) return std::nullopt;
        image.sections.push_back(section);
    }
    return image;
}

// One step down the resource tree: the entry of the directory at `directoryOffset` (relative to the resource
// directory) with the id `id`, or its first entry when `id` is not given; the answer is the entry's offset field
// with the subdirectory bit taken off, and only when that bit is as `wantDirectory` says.
std::optional<std::uint32_t> resourceEntry(const Bytes& bytes, const PeImage& image, std::uint32_t directoryOffset,
                                           std::optional<std::uint32_t> id, bool wantDirectory) {
    constexpr std::uint32_t kHighBit = 0x80000000u;
    const std::uint64_t directoryRva = std::uint64_t{image.resourceRva} + directoryOffset;
    const std::optional<std::uint64_t> directory = image.fileOffset(directoryRva, 16);
    if (!directory) return std::nullopt;
    const std::uint64_t entryCount = std::uint64_t{*bytes.u16(*directory + 12)} + *bytes.u16(*directory + 14);
    for (std::uint64_t i = 0; i < entryCount; ++i) {
        const std::optional<std::uint64_t> entry = image.fileOffset(directoryRva + 16 + 8 * i, 8);
        if (!entry) return std::nullopt;
        const std::uint32_t name = *bytes.u32(*entry);
        const std::uint32_t target = *bytes.u32(*entry + 4);
        if (id && ((name & kHighBit) != 0 || name != *id)) continue;
        if (((target & kHighBit) != 0) != wantDirectory) return std::nullopt;
        return target & ~kHighBit;
    }
    return std::nullopt;
}

// The bytes of the version resource (type RT_VERSION, name 1, its first language).
std::optional<Bytes> versionResource(const Bytes& bytes, const PeImage& image) {
    if (image.resourceRva == 0) return std::nullopt;
    const std::optional<std::uint32_t> names = resourceEntry(bytes, image, 0, kVersionResourceType, true);
    if (!names) return std::nullopt;
    const std::optional<std::uint32_t> languages = resourceEntry(bytes, image, *names, kVersionResourceName, true);
    if (!languages) return std::nullopt;
    const std::optional<std::uint32_t> data = resourceEntry(bytes, image, *languages, std::nullopt, false);
    if (!data) return std::nullopt;
    const std::optional<std::uint64_t> dataEntry = image.fileOffset(std::uint64_t{image.resourceRva} + *data, 8);
    if (!dataEntry) return std::nullopt;
    const std::uint32_t dataRva = *bytes.u32(*dataEntry);
    const std::uint32_t dataSize = *bytes.u32(*dataEntry + 4);
    const std::optional<std::uint64_t> offset = image.fileOffset(dataRva, dataSize);
    if (!offset) return std::nullopt;
    return bytes.part(*offset, dataSize);
}

std::uint64_t alignedTo4(std::uint64_t offset) {
    return (offset + 3) & ~std::uint64_t{3};
}

// One block of a version resource: length, value length, type, a zero-ended UTF-16 key, the value and the child
// blocks, each part starting on a 4-byte boundary (counted from the start of the resource).
struct VersionBlock {
    platform::UString key;
    std::uint16_t type = 0;  // 1: the value is text
    std::uint64_t valueOffset = 0;
    std::uint64_t valueEnd = 0;
    std::uint64_t childrenOffset = 0;
    std::uint64_t end = 0;
};

std::optional<VersionBlock> readBlock(const Bytes& resource, std::uint64_t offset, std::uint64_t limit) {
    const std::optional<std::uint16_t> length = resource.u16(offset);
    const std::optional<std::uint16_t> valueLength = resource.u16(offset + 2);
    const std::optional<std::uint16_t> type = resource.u16(offset + 4);
    if (!length || !valueLength || !type || *length < 6 || offset + *length > limit) return std::nullopt;
    VersionBlock block;
    block.type = *type;
    block.end = offset + *length;
    std::uint64_t at = offset + 6;
    for (;; at += 2) {
        if (at + 2 > block.end) return std::nullopt;  // a key without its end
        const char16_t unit = static_cast<char16_t>(*resource.u16(at));
        if (unit == 0) break;
        block.key.push_back(unit);
    }
    block.valueOffset = std::min(alignedTo4(at + 2), block.end);
    // Text values count UTF-16 units, binary ones bytes; some tools count bytes for text too, so the value is
    // never taken to reach past its block.
    const std::uint64_t valueBytes = block.type == 1 ? std::uint64_t{*valueLength} * 2 : *valueLength;
    block.valueEnd = std::min(block.valueOffset + valueBytes, block.end);
    block.childrenOffset = std::min(alignedTo4(block.valueEnd), block.end);
    return block;
}

// The first child block of `parent` whose key is `key` (without regard to case, as Windows looks them up).
std::optional<VersionBlock> childBlock(const Bytes& resource, const VersionBlock& parent, platform::UStringView key) {
    std::uint64_t at = parent.childrenOffset;
    while (at < parent.end) {
        const std::optional<VersionBlock> child = readBlock(resource, at, parent.end);
        if (!child) return std::nullopt;
        if (platform::sameText(child->key, key)) return child;
        at = alignedTo4(child->end);
    }
    return std::nullopt;
}

// The text value of a block, up to its zero end or the end of the value.
platform::UString textValue(const Bytes& resource, const VersionBlock& block) {
    platform::UString text;
    for (std::uint64_t at = block.valueOffset; at + 2 <= block.valueEnd; at += 2) {
        const char16_t unit = static_cast<char16_t>(*resource.u16(at));
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

// StringFileInfo\<language><code page>\ProductVersion for the first entry of VarFileInfo\Translation.
std::optional<platform::UString> productVersion(const Bytes& resource) {
    const std::optional<VersionBlock> root = readBlock(resource, 0, resource.size());
    if (!root || root->key != u"VS_VERSION_INFO") return std::nullopt;
    const std::optional<VersionBlock> varFileInfo = childBlock(resource, *root, u"VarFileInfo");
    if (!varFileInfo) return std::nullopt;
    const std::optional<VersionBlock> translation = childBlock(resource, *varFileInfo, u"Translation");
    if (!translation || translation->valueEnd - translation->valueOffset < 4) return std::nullopt;
    char table[9];
    std::snprintf(table, sizeof table, "%04X%04X", *resource.u16(translation->valueOffset),
                  *resource.u16(translation->valueOffset + 2));
    const std::optional<VersionBlock> stringFileInfo = childBlock(resource, *root, u"StringFileInfo");
    if (!stringFileInfo) return std::nullopt;
    const std::optional<VersionBlock> strings = childBlock(resource, *stringFileInfo, platform::fromUtf8(table));
    if (!strings) return std::nullopt;
    const std::optional<VersionBlock> version = childBlock(resource, *strings, u"ProductVersion");
    if (!version) return std::nullopt;
    return textValue(resource, *version);
}

}  // namespace

ProgramFileFacts readProgramFacts(std::string_view bytes) {
    const Bytes file(bytes);
    const std::optional<PeImage> image = readPeImage(file);
    ProgramFileFacts facts;
    if (!image) return facts;
    facts.isWindowsProgram = true;
    facts.isForThisMachine = image->machine == kMachineI386 && image->magic == kPe32Magic &&
                             (image->characteristics & kExecutableImage) != 0 && (image->characteristics & kDll) == 0;
    if (const std::optional<Bytes> resource = versionResource(file, *image))
        facts.productVersion = productVersion(*resource);
    return facts;
}

}  // namespace update
