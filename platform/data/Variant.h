// One value of a field or a parameter: null, text, integer, float, date-time or boolean, with the conversions the
// platform's data layer makes when a value is read as another type.
#pragma once

#include <cstdint>
#include <variant>

#include "platform/Text.h"
#include "platform/data/DateTime.h"

namespace data {

using platform::UString;
using platform::UStringView;

// The types a field or a parameter can have. Unknown is the type of a parameter that was never given one.
enum class FieldType { Unknown, Text, Integer, Float, DateTime, Boolean };

// A date-time exactly as the database gave it, to the nanosecond. Editing compares every column with the value
// read, so a server that keeps microseconds must get back exactly what it sent, not the value rounded to the
// millisecond of a TDateTime.
struct Timestamp {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::uint32_t nanoseconds = 0;
    friend constexpr bool operator==(const Timestamp&, const Timestamp&) = default;
};

Timestamp toTimestamp(TDateTime value);
TDateTime toDateTime(const Timestamp& value);  // raises platform::Error for a year outside 1..9999

class Variant {
public:
    using Storage = std::variant<std::monostate, UString, std::int64_t, double, Timestamp, bool>;

    Variant() = default;  // null
    Variant(UString text) : storage_(std::move(text)) {}
    Variant(UStringView text) : storage_(UString(text)) {}
    Variant(const char16_t* text) : storage_(UString(text)) {}
    Variant(int value) : storage_(std::int64_t{value}) {}
    Variant(long value) : storage_(std::int64_t{value}) {}
    Variant(long long value) : storage_(std::int64_t{value}) {}
    Variant(double value) : storage_(value) {}
    Variant(TDateTime value) : storage_(toTimestamp(value)) {}
    Variant(Timestamp value) : storage_(value) {}
    Variant(bool value) : storage_(value) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }
    FieldType type() const;  // Unknown for null
    const Storage& storage() const { return storage_; }

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    Storage storage_;
};

// The conversions of a value read as another type. Null reads as empty text, 0, 0.0, date-time zero and false.
//  - text: integers in decimal; floats with up to 15 significant digits and "." as the decimal point; date-times as
//    dateTimeToText gives them; booleans as "True" and "False".
//  - integer: from text in decimal (blanks around allowed), from a float rounded to the nearest, from a boolean as
//    1 or 0.
//  - float: from text with "." as the decimal point, from an integer, from a date-time as its day count.
//  - date-time: from text as textToDateTime reads it, from a number as a day count.
//  - boolean: from a number, true when it is not zero; from text, true when it is a non-zero integer or begins
//    with T, t, Y or y, as the platform reads "T"/"F" and "Y"/"N" flag columns.
// A conversion that cannot be made raises platform::Error: text that is not a number or a date names the text
// ("'abc' is not a valid integer value"); a type that cannot be read as another at all names the field
// ("Cannot access field 'BORN' as type Boolean").
UString toText(const Variant& value);
std::int64_t toInteger(const Variant& value, UStringView fieldName);
double toFloat(const Variant& value, UStringView fieldName);
TDateTime toDateTime(const Variant& value, UStringView fieldName);
bool toBoolean(const Variant& value, UStringView fieldName);

// `value` as `type` (null stays null; Unknown leaves it as it is): what a field of that type stores when it is set.
Variant convertTo(const Variant& value, FieldType type, UStringView fieldName);

}  // namespace data
