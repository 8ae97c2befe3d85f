#include "platform/data/Variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "platform/Error.h"

namespace data {
namespace {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;

const char16_t* typeName(FieldType type) {
    switch (type) {
        case FieldType::Text:
            return u"String";
        case FieldType::Integer:
            return u"Integer";
        case FieldType::Float:
            return u"Float";
        case FieldType::DateTime:
            return u"DateTime";
        case FieldType::Boolean:
            return u"Boolean";
        case FieldType::Unknown:
            break;
    }
    return u"Unknown";
}

platform::Error accessError(UStringView fieldName, FieldType type) {
    return platform::Error(u"Cannot access field '" + UString(fieldName) + u"' as type " + typeName(type));
}

platform::Error invalidText(const UString& text, const char16_t* what) {
    return platform::Error(u"'" + text + u"' is not a valid " + what);
}

// Text as ASCII for the number parsers; anything beyond ASCII cannot be part of a number anyway.
std::optional<std::string> asciiOf(UStringView text) {
    std::string out;
    for (char16_t c : platform::trimmed(text)) {
        if (c > 0x7F) return std::nullopt;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

std::optional<std::int64_t> parseInteger(const UString& text) {
    const auto ascii = asciiOf(text);
    if (!ascii || ascii->empty()) return std::nullopt;
    const char* begin = ascii->data();
    const char* end = begin + ascii->size();
    if (*begin == '+') ++begin;  // from_chars takes a minus but not a plus
    std::int64_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

std::optional<double> parseFloat(const UString& text) {
    const auto ascii = asciiOf(text);
    if (!ascii || ascii->empty()) return std::nullopt;
    const char* begin = ascii->data();
    const char* end = begin + ascii->size();
    if (*begin == '+') ++begin;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    if (error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

Timestamp toTimestamp(TDateTime value) {
    const DateTimeParts p = decodeDateTime(value);
    return Timestamp{p.year,
                     p.month,
                     p.day,
                     p.hour,
                     p.minute,
                     p.second,
                     static_cast<std::uint32_t>(p.millisecond * kNanosecondsPerMillisecond)};
}

TDateTime toDateTime(const Timestamp& value) {
    DateTimeParts parts{value.year, value.month, value.day, value.hour, value.minute, value.second, 0};
    const auto ms = static_cast<int>(std::lround(static_cast<double>(value.nanoseconds) / kNanosecondsPerMillisecond));
    if (ms < 1000) {
        parts.millisecond = ms;
        return encodeDateTime(parts);
    }
    // 999.5 ms and more round up into the next second; let the day count carry it.
    parts.millisecond = 999;
    const TDateTime almost = encodeDateTime(parts);
    const double oneMs = 1.0 / 86'400'000;
    return TDateTime(almost.value < 0 ? almost.value - oneMs : almost.value + oneMs);
}

FieldType Variant::type() const {
    return std::visit(
        Overloaded{[](std::monostate) { return FieldType::Unknown; }, [](const UString&) { return FieldType::Text; },
                   [](std::int64_t) { return FieldType::Integer; }, [](double) { return FieldType::Float; },
                   [](const Timestamp&) { return FieldType::DateTime; }, [](bool) { return FieldType::Boolean; }},
        storage_);
}

UString toText(const Variant& value) {
    return std::visit(Overloaded{[](std::monostate) { return UString(); }, [](const UString& text) { return text; },
                                 [](std::int64_t number) { return platform::intToText(number); },
                                 [](double number) {
                                     char buffer[40];
                                     std::snprintf(buffer, sizeof buffer, "%.15g", number);
                                     return platform::fromUtf8(buffer);
                                 },
                                 [](const Timestamp& stamp) { return dateTimeToText(toDateTime(stamp)); },
                                 [](bool flag) { return UString(flag ? u"True" : u"False"); }},
                      value.storage());
}

std::int64_t toInteger(const Variant& value, UStringView fieldName) {
    return std::visit(
        Overloaded{[](std::monostate) -> std::int64_t { return 0; },
                   [](const UString& text) {
                       const auto number = parseInteger(text);
                       if (!number) throw invalidText(text, u"integer value");
                       return *number;
                   },
                   [](std::int64_t number) { return number; },
                   [&](double number) {
                       if (!(std::fabs(number) < 9.2e18)) throw accessError(fieldName, FieldType::Integer);
                       return static_cast<std::int64_t>(std::llround(number));
                   },
                   [&](const Timestamp&) -> std::int64_t { throw accessError(fieldName, FieldType::Integer); },
                   [](bool flag) -> std::int64_t { return flag ? 1 : 0; }},
        value.storage());
}

double toFloat(const Variant& value, UStringView fieldName) {
    return std::visit(
        Overloaded{[](std::monostate) { return 0.0; },
                   [](const UString& text) {
                       const auto number = parseFloat(text);
                       if (!number) throw invalidText(text, u"floating point value");
                       return *number;
                   },
                   [](std::int64_t number) { return static_cast<double>(number); },
                   [](double number) { return number; }, [](const Timestamp& stamp) { return toDateTime(stamp).value; },
                   [&](bool) -> double { throw accessError(fieldName, FieldType::Float); }},
        value.storage());
}

TDateTime toDateTime(const Variant& value, UStringView fieldName) {
    return std::visit(
        Overloaded{[](std::monostate) { return TDateTime(); }, [](const UString& text) { return textToDateTime(text); },
                   [](std::int64_t number) { return TDateTime(static_cast<double>(number)); },
                   [](double number) { return TDateTime(number); },
                   [](const Timestamp& stamp) { return toDateTime(stamp); },
                   [&](bool) -> TDateTime { throw accessError(fieldName, FieldType::DateTime); }},
        value.storage());
}

bool toBoolean(const Variant& value, UStringView fieldName) {
    return std::visit(
        Overloaded{[](std::monostate) { return false; },
                   [](const UString& text) {
                       if (const auto number = parseInteger(text)) return *number != 0;
                       const UString flag = platform::trimmed(text);
                       return !flag.empty() &&
                              (platform::toUpper(flag[0]) == u'T' || platform::toUpper(flag[0]) == u'Y');
                   },
                   [](std::int64_t number) { return number != 0; }, [](double number) { return number != 0.0; },
                   [&](const Timestamp&) -> bool { throw accessError(fieldName, FieldType::Boolean); },
                   [](bool flag) { return flag; }},
        value.storage());
}

Variant convertTo(const Variant& value, FieldType type, UStringView fieldName) {
    if (value.isNull() || type == value.type()) return value;
    switch (type) {
        case FieldType::Text:
            return toText(value);
        case FieldType::Integer:
            return static_cast<long long>(toInteger(value, fieldName));
        case FieldType::Float:
            return toFloat(value, fieldName);
        case FieldType::DateTime:
            return toDateTime(value, fieldName);
        case FieldType::Boolean:
            return toBoolean(value, fieldName);
        case FieldType::Unknown:
            break;
    }
    return value;
}

}  // namespace data
