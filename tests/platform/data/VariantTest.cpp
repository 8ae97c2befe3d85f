#include <gtest/gtest.h>

#include <functional>

#include "platform/data/Variant.h"
#include "tests/support/ErrorOf.h"

namespace data {
namespace {

using support::errorOf;

TEST(VariantTest, TextFormsOfEveryType) {
    struct Case {
        Variant value;
        const char16_t* text;
    };
    const Case cases[] = {
        {Variant(), u""},
        {Variant(u"it's"), u"it's"},
        {Variant(-42), u"-42"},
        {Variant(9'000'000'000LL), u"9000000000"},
        {Variant(2.25), u"2.25"},
        {Variant(0.1 + 0.2), u"0.3"},
        {Variant(encodeDate(2024, 2, 29)), u"2024-02-29"},
        {Variant(Timestamp{2024, 2, 29, 13, 4, 5, 678'000'000}), u"2024-02-29 13:04:05"},
        {Variant(true), u"True"},
        {Variant(false), u"False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.text));
        EXPECT_EQ(toText(c.value), c.text);
    }
}

TEST(VariantTest, NullReadsAsTheEmptyValueOfEveryType) {
    const Variant null;
    EXPECT_EQ(toInteger(null, u"F"), 0);
    EXPECT_EQ(toFloat(null, u"F"), 0.0);
    EXPECT_EQ(toDateTime(null, u"F"), TDateTime(0));
    EXPECT_FALSE(toBoolean(null, u"F"));
}

TEST(VariantTest, NumbersFromOtherTypes) {
    EXPECT_EQ(toInteger(Variant(u" 17 "), u"F"), 17);
    EXPECT_EQ(toInteger(Variant(u"+17"), u"F"), 17);
    EXPECT_EQ(toInteger(Variant(u"-17"), u"F"), -17);
    EXPECT_EQ(toInteger(Variant(2.5), u"F"), 3);
    EXPECT_EQ(toInteger(Variant(-2.5), u"F"), -3);
    EXPECT_EQ(toInteger(Variant(true), u"F"), 1);
    EXPECT_EQ(toFloat(Variant(u"1.5e3"), u"F"), 1500.0);
    EXPECT_EQ(toFloat(Variant(7), u"F"), 7.0);
    EXPECT_EQ(toFloat(Variant(encodeDate(1900, 1, 1)), u"F"), 2.0);
    EXPECT_EQ(toDateTime(Variant(u"1900-01-01 12:00"), u"F"), TDateTime(2.5));
    EXPECT_EQ(toDateTime(Variant(2.5), u"F"), TDateTime(2.5));
}

TEST(VariantTest, FlagsReadAsBooleans) {
    struct Case {
        Variant value;
        bool expected;
    };
    const Case cases[] = {
        {Variant(u"T"), true},  {Variant(u"t"), true},  {Variant(u"Y"), true},  {Variant(u"True"), true},
        {Variant(u"1"), true},  {Variant(u"-1"), true}, {Variant(u"F"), false}, {Variant(u"N"), false},
        {Variant(u"0"), false}, {Variant(u""), false},  {Variant(u"x"), false}, {Variant(2), true},
        {Variant(0), false},    {Variant(true), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(toText(c.value)));
        EXPECT_EQ(toBoolean(c.value, u"F"), c.expected);
    }
}

TEST(VariantTest, ImpossibleConversionsSayWhatAndWhere) {
    struct Case {
        std::function<void()> convert;
        const char16_t* message;
    };
    const Case cases[] = {
        {[] { toInteger(Variant(u"12a"), u"NR"); }, u"'12a' is not a valid integer value"},
        {[] { toInteger(Variant(u""), u"NR"); }, u"'' is not a valid integer value"},
        {[] { toInteger(Variant(u"99999999999999999999"), u"NR"); },
         u"'99999999999999999999' is not a valid integer value"},
        {[] { toFloat(Variant(u"1,5"), u"NR"); }, u"'1,5' is not a valid floating point value"},
        {[] { toDateTime(Variant(u"igår"), u"NR"); }, u"'igår' is not a valid date and time"},
        {[] { toInteger(Variant(encodeDate(2000, 1, 1)), u"BORN"); }, u"Cannot access field 'BORN' as type Integer"},
        {[] { toBoolean(Variant(encodeDate(2000, 1, 1)), u"BORN"); }, u"Cannot access field 'BORN' as type Boolean"},
        {[] { toDateTime(Variant(true), u"FLAG"); }, u"Cannot access field 'FLAG' as type DateTime"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.message));
        EXPECT_EQ(errorOf(c.convert), platform::toUtf8(c.message));
    }
}

TEST(VariantTest, ConvertingToAFieldTypeKeepsNullAndExactTimestamps) {
    EXPECT_TRUE(convertTo(Variant(), FieldType::Integer, u"F").isNull());
    EXPECT_EQ(convertTo(Variant(u"42"), FieldType::Integer, u"F"), Variant(42));
    EXPECT_EQ(convertTo(Variant(42), FieldType::Text, u"F"), Variant(u"42"));
    const Timestamp micro{2024, 1, 2, 3, 4, 5, 678'901'000};
    EXPECT_EQ(convertTo(Variant(micro), FieldType::DateTime, u"F"), Variant(micro));
}

}  // namespace
}  // namespace data
