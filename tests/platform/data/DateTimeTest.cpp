#include <gtest/gtest.h>

#include "platform/data/DateTime.h"
#include "tests/support/ErrorOf.h"

namespace data {
namespace {

using support::errorOf;

struct DateTimeCase {
    double value;
    DateTimeParts parts;
};

// Known day counts of the platform's calendar, including the days around its zero and a negative value, whose
// fraction still counts forwards from midnight.
const DateTimeCase kCases[] = {
    {0.0, {1899, 12, 30, 0, 0, 0, 0}},       {1.0, {1899, 12, 31, 0, 0, 0, 0}},
    {2.5, {1900, 1, 1, 12, 0, 0, 0}},        {-1.25, {1899, 12, 29, 6, 0, 0, 0}},
    {36526.0, {2000, 1, 1, 0, 0, 0, 0}},     {45351.75, {2024, 2, 29, 18, 0, 0, 0}},
    {2958465.0, {9999, 12, 31, 0, 0, 0, 0}}, {-693593.0, {1, 1, 1, 0, 0, 0, 0}},
};

TEST(DateTimeTest, EncodesAndDecodesKnownDays) {
    for (const DateTimeCase& c : kCases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(encodeDateTime(c.parts).value, c.value);
        EXPECT_EQ(decodeDateTime(TDateTime(c.value)), c.parts);
    }
}

TEST(DateTimeTest, MillisecondsSurviveTheRoundTripOnBothSidesOfZero) {
    for (const DateTimeParts& parts :
         {DateTimeParts{2024, 5, 17, 13, 45, 30, 123}, DateTimeParts{1899, 12, 30, 23, 59, 59, 999},
          DateTimeParts{1850, 6, 1, 0, 0, 0, 1}, DateTimeParts{1899, 12, 29, 23, 59, 59, 999}}) {
        SCOPED_TRACE(parts.year);
        EXPECT_EQ(decodeDateTime(encodeDateTime(parts)), parts);
    }
}

TEST(DateTimeTest, RoundingToTheMillisecondCarriesIntoTheNextDay) {
    const double halfMs = 0.5 / 86'400'000;
    EXPECT_EQ(decodeDateTime(TDateTime(1.0 - halfMs / 2)), (DateTimeParts{1899, 12, 31, 0, 0, 0, 0}));
    EXPECT_EQ(decodeDateTime(TDateTime(-1.0 - (1.0 - halfMs / 2))), (DateTimeParts{1899, 12, 28, 0, 0, 0, 0}));
}

TEST(DateTimeTest, RefusesDaysAndTimesOutsideTheCalendar) {
    EXPECT_EQ(errorOf([] { encodeDate(2023, 2, 29); }), "Invalid argument to date encode");
    EXPECT_EQ(errorOf([] { encodeDate(2024, 13, 1); }), "Invalid argument to date encode");
    EXPECT_EQ(errorOf([] { encodeDate(0, 1, 1); }), "Invalid argument to date encode");
    EXPECT_EQ(errorOf([] { encodeTime(24, 0, 0, 0); }), "Invalid argument to time encode");
    EXPECT_EQ(errorOf([] { encodeTime(12, 0, 60, 0); }), "Invalid argument to time encode");
    EXPECT_EQ(errorOf([] { encodeTime(12, 0, 0, 1000); }), "Invalid argument to time encode");
}

TEST(DateTimeTest, TextShowsTheTimeOnlyWhenThereIsOne) {
    EXPECT_EQ(dateTimeToText(TDateTime(0)), u"1899-12-30");
    EXPECT_EQ(dateTimeToText(encodeDateTime({2024, 2, 29, 7, 5, 9, 0})), u"2024-02-29 07:05:09");
    EXPECT_EQ(dateTimeToText(encodeDateTime({2024, 2, 29, 0, 0, 0, 400})), u"2024-02-29 00:00:00");
}

TEST(DateTimeTest, ReadsTheTextFormsDatabasesGive) {
    struct Case {
        const char16_t* text;
        DateTimeParts parts;
    };
    const Case cases[] = {
        {u"2024-02-29", {2024, 2, 29, 0, 0, 0, 0}},
        {u"2024-02-29 07:05", {2024, 2, 29, 7, 5, 0, 0}},
        {u" 2024-02-29T07:05:09 ", {2024, 2, 29, 7, 5, 9, 0}},
        {u"2024-02-29 07:05:09.5", {2024, 2, 29, 7, 5, 9, 500}},
        {u"2024-02-29 07:05:09.123999", {2024, 2, 29, 7, 5, 9, 123}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.text));
        EXPECT_EQ(decodeDateTime(textToDateTime(c.text)), c.parts);
    }
    for (const char16_t* bad : {u"", u"2024-2-29", u"2024-02-30", u"2024-02-29 25:00", u"2024-02-29 07:05.5",
                                u"2024-02-29 07:05:09.", u"2024-02-29x", u"yesterday"}) {
        SCOPED_TRACE(platform::toUtf8(bad));
        EXPECT_EQ(errorOf([&] { textToDateTime(bad); }),
                  "'" + platform::toUtf8(bad) + "' is not a valid date and time");
    }
}

}  // namespace
}  // namespace data
