#include "dicom/component/DcmtkText.h"

#include <algorithm>
#include <cstdio>

#include "dcmtk/dcmdata/dcdeftag.h"
#include "platform/Error.h"

namespace dicom::component {

namespace {

bool allAscii(platform::UStringView text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

bool fitsLatin1(platform::UStringView text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= 0xFF; });
}

}  // namespace

StringCoding codingOf(DcmItem& item) {
    OFString sets;
    if (item.findAndGetOFStringArray(DCM_SpecificCharacterSet, sets).good() &&
        sets.find("ISO_IR 192") != OFString_npos) {
        return StringCoding::Utf8;
    }
    return StringCoding::Latin1;
}

platform::UString decodeString(std::string_view bytes, StringCoding coding) {
    if (coding == StringCoding::Utf8) return platform::fromUtf8(bytes);
    platform::UString text;
    text.reserve(bytes.size());
    for (char byte : bytes) text.push_back(static_cast<unsigned char>(byte));
    return text;
}

std::string encodeString(platform::UStringView text, StringCoding coding) {
    if (coding == StringCoding::Utf8) return platform::toUtf8(text);
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t c : text) bytes.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
    return bytes;
}

void declareCodingFor(DcmItem& item, platform::UStringView text) {
    if (allAscii(text) || item.tagExistsWithValue(DCM_SpecificCharacterSet)) return;
    item.putAndInsertString(DCM_SpecificCharacterSet, fitsLatin1(text) ? "ISO_IR 100" : "ISO_IR 192");
}

OFFilename fileNameOf(const platform::UString& path) {
#if defined(_WIN32)
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return OFFilename(reinterpret_cast<const wchar_t*>(path.c_str()), OFTrue);
#else
    return OFFilename(platform::toUtf8(path).c_str(), OFTrue);
#endif
}

std::string asciiOf(platform::UStringView text, std::u16string_view what) {
    if (!allAscii(text)) throw platform::Error(platform::UString(what) + u" holds characters outside ASCII");
    return platform::toUtf8(text);
}

std::string aeTitleOf(platform::UStringView title, std::u16string_view what) {
    const std::string ascii = asciiOf(platform::trimmed(title), what);
    if (ascii.empty() || ascii.size() > 16) {
        throw platform::Error(platform::UString(what) + u" \"" + platform::UString(title) +
                              u"\" is not an AE title (1 to 16 characters)");
    }
    return ascii;
}

platform::UString tagText(const DcmTagKey& key) {
    char text[16];
    std::snprintf(text, sizeof text, "(%04X,%04X)", key.getGroup(), key.getElement());
    return platform::fromUtf8(text);
}

platform::UString dimseStatusText(unsigned status, const char* description) {
    char code[8];
    std::snprintf(code, sizeof code, "%04X", status & 0xFFFF);
    return u"status 0x" + platform::fromUtf8(code) + u" (" + platform::fromUtf8(description) + u")";
}

platform::UString conditionText(const OFCondition& condition) {
    return platform::fromUtf8(condition.text());
}

}  // namespace dicom::component
