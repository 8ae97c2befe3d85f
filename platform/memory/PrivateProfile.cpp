#include "platform/memory/PrivateProfile.h"

#include <vector>

#include "platform/memory/Utf16Bytes.h"

namespace platform {

namespace {

bool startsWith(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

// The profile reader trims blanks and tabs only; other control characters are part of the text.
UStringView trimBlanks(UStringView text) {
    const auto isBlank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<UStringView> lines(UStringView text) {
    std::vector<UStringView> result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
        result.push_back(text.substr(start, end - start));
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++end;
        start = end + 1;
    }
    return result;
}

// The section name of a header line, or nothing when the line is not one.
std::optional<UStringView> sectionHeader(UStringView line) {
    if (line.empty() || line.front() != u'[') return std::nullopt;
    const std::size_t close = line.find(u']');
    if (close == UStringView::npos) return std::nullopt;
    return trimBlanks(line.substr(1, close - 1));
}

UStringView unquoted(UStringView value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

UString decodeProfileText(std::string_view bytes) {
    const auto* raw = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (startsWith(bytes, "\xFF\xFE")) return fromUtf16Bytes(raw + 2, bytes.size() - 2, false);
    if (startsWith(bytes, "\xFE\xFF")) return fromUtf16Bytes(raw + 2, bytes.size() - 2, true);
    if (startsWith(bytes, "\xEF\xBB\xBF")) return fromUtf8(bytes.substr(3));
    return fromCp1252(bytes);
}

std::optional<UString> profileValue(UStringView text, UStringView section, UStringView key) {
    bool inSection = sameText(section, u"");  // the lines before the first header
    bool sectionSeen = inSection;
    for (UStringView rawLine : lines(text)) {
        const UStringView line = trimBlanks(rawLine);
        if (line.empty()) continue;
        if (const auto name = sectionHeader(line)) {
            // Only the first section of the name counts: leaving it ends the search.
            if (sectionSeen) return std::nullopt;
            inSection = sectionSeen = sameText(*name, section);
            continue;
        }
        if (!inSection) continue;
        const std::size_t equals = line.find(u'=');
        const UStringView lineKey = trimBlanks(line.substr(0, equals));
        if (!sameText(lineKey, key)) continue;
        if (equals == UStringView::npos) return UString();
        return upToNull(unquoted(trimBlanks(line.substr(equals + 1))));
    }
    return std::nullopt;
}

}  // namespace platform
