#include "platform/Text.h"

#include <array>
#include <limits>

namespace platform {

UString fromUtf8(std::string_view utf8) {
    UString out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0xFFFD;
        std::size_t length = 1;
        if (byte < 0x80) {
            cp = byte;
        } else if ((byte >> 5) == 0x6) {
            length = 2;
            cp = byte & 0x1F;
        } else if ((byte >> 4) == 0xE) {
            length = 3;
            cp = byte & 0x0F;
        } else if ((byte >> 3) == 0x1E) {
            length = 4;
            cp = byte & 0x07;
        } else {
            length = 0;  // a stray continuation or invalid lead byte
        }
        if (length == 0 || i + length > utf8.size()) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next >> 6) != 0x2) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        i += length;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string toUtf8(UStringView text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // an unpaired surrogate cannot be written as UTF-8
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of the page coincides with Latin-1. Zero marks the five unassigned bytes,
// which Windows maps to the same-numbered control characters.
constexpr std::array<char16_t, 32> kCp1252High = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

UString fromCp1252(std::string_view bytes) {
    UString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0) {
            const char16_t mapped = kCp1252High[b - 0x80];
            out.push_back(mapped != 0 ? mapped : static_cast<char16_t>(b));
        } else {
            out.push_back(static_cast<char16_t>(b));
        }
    }
    return out;
}

std::string toCp1252(UStringView text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        char byte = '?';
        for (std::size_t k = 0; k < kCp1252High.size(); ++k) {
            const char16_t mapped = kCp1252High[k] != 0 ? kCp1252High[k] : static_cast<char16_t>(0x80 + k);
            if (mapped == c) {
                byte = static_cast<char>(0x80 + k);
                break;
            }
        }
        out.push_back(byte);
    }
    return out;
}

namespace {
bool isBlankOrControl(char16_t c) {
    return c <= u' ';
}
}  // namespace

UString trimmedLeft(UStringView text) {
    std::size_t start = 0;
    while (start < text.size() && isBlankOrControl(text[start])) ++start;
    return UString(text.substr(start));
}

UString trimmedRight(UStringView text) {
    std::size_t end = text.size();
    while (end > 0 && isBlankOrControl(text[end - 1])) --end;
    return UString(text.substr(0, end));
}

UString trimmed(UStringView text) {
    return trimmedLeft(trimmedRight(text));
}

char16_t toUpper(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
    if (c == 0xFF) return 0x178;
    return c;
}

char16_t toLower(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    if (c == 0x178) return 0xFF;
    return c;
}

UString upperCase(UStringView text) {
    UString out(text);
    for (auto& c : out) c = toUpper(c);
    return out;
}

UString lowerCase(UStringView text) {
    UString out(text);
    for (auto& c : out) c = toLower(c);
    return out;
}

bool sameText(UStringView a, UStringView b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (toUpper(a[i]) != toUpper(b[i])) return false;
    }
    return true;
}

std::size_t findText(UStringView text, UStringView needle) {
    if (needle.size() > text.size()) return UString::npos;
    for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
        if (sameText(text.substr(i, needle.size()), needle)) return i;
    }
    return UString::npos;
}

UString replaceAllText(UStringView text, UStringView from, UStringView to) {
    if (from.empty()) return UString(text);
    UString out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = findText(text.substr(pos), from);
        if (hit == UString::npos) break;
        out.append(text.substr(pos, hit));
        out.append(to);
        pos += hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::optional<std::int32_t> parseInt(UStringView text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
        value = value * 10 + (text[i] - u'0');
        if (value > static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

UString intToText(long long value) {
    const std::string digits = std::to_string(value);
    return UString(digits.begin(), digits.end());
}

}  // namespace platform
