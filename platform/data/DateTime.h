// The platform's date-time value: days since 30 December 1899 as a double, the time of day as the fraction.
//
// Zero is midnight at the start of 30 December 1899; 2.5 is noon on 1 January 1900. Before that day the value is
// negative and, as the platform defines it, the fraction still counts forwards from midnight: -1.25 is 06:00 on
// 29 December 1899, not 18:00 on 28 December. The record database stores its dates through this type, so a stored
// birth date and a read one must turn into the same calendar day and time of day.
#pragma once

#include <compare>
#include <cstdint>

#include "platform/Text.h"

namespace data {

struct TDateTime {
    double value = 0.0;

    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double days) : value(days) {}
    friend constexpr auto operator<=>(TDateTime, TDateTime) = default;
};

// A calendar date and time of day, to the millisecond (the platform's resolution).
struct DateTimeParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    friend constexpr bool operator==(const DateTimeParts&, const DateTimeParts&) = default;
};

// Raises platform::Error "Invalid argument to date encode" for a day outside the calendar or a year outside
// 1..9999, and "Invalid argument to time encode" for an hour, minute, second or millisecond out of range.
TDateTime encodeDateTime(const DateTimeParts& parts);
TDateTime encodeDate(int year, int month, int day);
TDateTime encodeTime(int hour, int minute, int second, int millisecond);

// The calendar day and time of day of `value`, rounded to the nearest millisecond (23:59:59.9996 is the next day).
DateTimeParts decodeDateTime(TDateTime value);

// The text form that fields give: "yyyy-mm-dd hh:nn:ss", and only "yyyy-mm-dd" when the time of day is exactly
// midnight, as the platform shows date-times in the Swedish locale the program runs in. Milliseconds are not shown.
platform::UString dateTimeToText(TDateTime value);

// Reads "yyyy-mm-dd", optionally followed by a blank or "T" and "hh:nn", "hh:nn:ss" or "hh:nn:ss.fff..." (digits
// after the third are dropped), with surrounding blanks allowed. Raises platform::Error
// "'<text>' is not a valid date and time" for anything else.
TDateTime textToDateTime(platform::UStringView text);

}  // namespace data
