#include "tests/update/ProgramImageBuilder.h"

namespace update::testing {
namespace {

constexpr std::uint32_t kSectionRva = 0x1000;

void appendU16(std::string& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}
void appendU32(std::string& bytes, std::uint32_t value) {
    appendU16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
    appendU16(bytes, static_cast<std::uint16_t>(value >> 16));
}
void padTo4(std::string& bytes) {
    while (bytes.size() % 4 != 0) bytes.push_back('\0');
}

// One block of a version resource: length, value length, type, the zero-ended key, the value, the children.
std::string versionBlock(const std::u16string& key, std::uint16_t type, const std::string& value,
                         std::uint16_t valueLength, const std::vector<std::string>& children) {
    std::string block(6, '\0');
    for (char16_t unit : key) appendU16(block, unit);
    appendU16(block, 0);
    padTo4(block);
    block += value;
    for (const std::string& child : children) {
        padTo4(block);
        block += child;
    }
    putU16(block, 0, static_cast<std::uint16_t>(block.size()));
    putU16(block, 2, valueLength);
    putU16(block, 4, type);
    return block;
}

std::string textBlock(const std::u16string& key, const std::u16string& text) {
    std::string value;
    for (char16_t unit : text) appendU16(value, unit);
    appendU16(value, 0);
    return versionBlock(key, 1, value, static_cast<std::uint16_t>(text.size() + 1), {});
}

std::string versionResource(const ProgramImage& image) {
    std::string fixed;  // VS_FIXEDFILEINFO: its signature, then fields the reader does not use
    appendU32(fixed, 0xFEEF04BD);
    fixed.resize(52, '\0');
    std::vector<std::string> tables;
    for (const StringTable& table : image.tables) {
        tables.push_back(versionBlock(table.key, 1, {}, 0, {textBlock(u"ProductVersion", table.productVersion)}));
    }
    std::vector<std::string> fileInfo = {versionBlock(u"StringFileInfo", 1, {}, 0, tables)};
    if (!image.translations.empty()) {
        std::string pairs;
        for (const auto& [language, codePage] : image.translations) {
            appendU16(pairs, language);
            appendU16(pairs, codePage);
        }
        const std::string translation =
            versionBlock(u"Translation", 0, pairs, static_cast<std::uint16_t>(pairs.size()), {});
        fileInfo.push_back(versionBlock(u"VarFileInfo", 1, {}, 0, {translation}));
    }
    return versionBlock(u"VS_VERSION_INFO", 0, fixed, static_cast<std::uint16_t>(fixed.size()), fileInfo);
}

// The resource tree at the start of the section: type 16 (version) -> name 1 -> language 0x041D -> the data entry
// at 0x48, and the version resource at 0x58.
std::string resourceSection(const ProgramImage& image) {
    std::string section;
    const auto directory = [&](std::uint32_t id, std::uint32_t target) {
        section.append(12, '\0');
        appendU16(section, 0);  // named entries
        appendU16(section, 1);  // id entries
        appendU32(section, id);
        appendU32(section, target);
    };
    directory(16, 0x80000000u | 0x18);
    directory(1, 0x80000000u | 0x30);
    directory(0x041D, 0x48);
    const std::string version = versionResource(image);
    appendU32(section, kSectionRva + 0x58);
    appendU32(section, static_cast<std::uint32_t>(version.size()));
    appendU32(section, 1252);
    appendU32(section, 0);
    section += version;
    padTo4(section);
    return section;
}

}  // namespace

void putU16(std::string& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}
void putU32(std::string& bytes, std::size_t offset, std::uint32_t value) {
    putU16(bytes, offset, static_cast<std::uint16_t>(value & 0xFFFF));
    putU16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

std::size_t sectionHeaderOffset(const ProgramImage& image) {
    return kPeSignatureOffset + 24 + (image.plus ? 240 : 224);
}

std::string ProgramImage::build() const {
    const std::string section = withResources ? resourceSection(*this) : std::string(16, '\0');
    std::string bytes(kSectionDataOffset, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    putU32(bytes, 0x3C, kPeSignatureOffset);
    bytes.replace(kPeSignatureOffset, 4, std::string("PE\0\0", 4));
    const std::size_t fileHeader = kPeSignatureOffset + 4;
    putU16(bytes, fileHeader, machine);
    putU16(bytes, fileHeader + 2, 1);  // one section
    putU16(bytes, fileHeader + 16, plus ? 240 : 224);
    putU16(bytes, fileHeader + 18, characteristics);
    const std::size_t optionalHeader = fileHeader + 20;
    putU16(bytes, optionalHeader, plus ? 0x020B : 0x010B);
    const std::size_t directories = optionalHeader + (plus ? 112 : 96);
    putU32(bytes, directories - 4, 16);  // NumberOfRvaAndSizes
    if (withResources) {
        putU32(bytes, directories + 16, kSectionRva);
        putU32(bytes, directories + 20, static_cast<std::uint32_t>(section.size()));
    }
    const std::size_t header = sectionHeaderOffset(*this);
    bytes.replace(header, 6, ".rsrc\0", 6);
    putU32(bytes, header + 8, static_cast<std::uint32_t>(section.size()));
    putU32(bytes, header + 12, kSectionRva);
    putU32(bytes, header + 16, static_cast<std::uint32_t>(section.size()));
    putU32(bytes, header + 20, kSectionDataOffset);
    return bytes + section;
}

}  // namespace update::testing
