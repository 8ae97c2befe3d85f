#include <gtest/gtest.h>

#include "toolbox/TextHelpers.h"

namespace {

using platform::UString;
using namespace toolbox;

TEST(TokenAt, PicksTheTrimmedFieldOrFallsBackToTheFirst) {
    struct Case {
        UString text;
        int index;
        char16_t separator;
        UString expected;
    };
    const Case cases[] = {
        {u"alfa:beta:gamma", 0, u':', u"alfa"},
        {u"alfa:beta:gamma", 1, u':', u"beta"},
        {u"alfa:beta:gamma", 2, u':', u"gamma"},
        {u"alfa:beta:gamma", 3, u':', u"alfa"},  // past the last field
        {u"alfa:beta:gamma", 5, u':', u"alfa"},
        {u"alfa:beta:gamma", -1, u':', u"alfa"},
        {u"alfa:beta:", 2, u':', u""},  // just past the trailing separator
        {u"alfa:beta:", 3, u':', u"alfa"},
        {u"a::c", 1, u':', u""},
        {u" alfa \t:\r\n beta \r\n", 1, u':', u"beta"},
        {u" alfa \t:\r\n beta \r\n", 0, u':', u"alfa"},
        {u"1¤CT¤Röntgen, hel käke", 2, u'¤', u"Röntgen, hel käke"},
        {u"1¤CT¤Röntgen", 1, u':', u"1¤CT¤Röntgen"},  // another separator: one field
        {u"", 0, u':', u""},
        {u"", 4, u':', u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.text) + " #" + std::to_string(c.index));
        EXPECT_EQ(TokenAt(c.text, c.index, c.separator), c.expected);
    }
}

TEST(MVIsIPAddress, AcceptsFourDottedNumbersUpTo255) {
    struct Case {
        UString text;
        bool expected;
    };
    const Case cases[] = {
        {u"192.168.0.1", true},     {u"0.0.0.0", true},
        {u"255.255.255.255", true}, {u"10.0.0.1.update.example.se", true},  // after a fourth dot nothing is looked at
        {u"10.0.0.1.", true},       {u"update.example.se", false},
        {u"10.0.0", false},         {u"10.0.0.", false},
        {u"10..0.1", false},        {u".10.0.0.1", false},
        {u"256.1.1.1", false},      {u"1.1.1.256", false},
        {u"-1.0.0.0", false},       {u"10.0.0.1:8080", false},
        {u"10.0.0.x", false},       {u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.text));
        EXPECT_EQ(MVIsIPAddress(c.text), c.expected);
    }
}

TEST(WithoutSeparators, DropsEverySeparatorAndKeepsTheRestInOrder) {
    struct Case {
        UString text;
        UString expected;
    };
    const Case cases[] = {
        {u"19121212-1212", u"191212121212"},
        {u"19121212-1212\r\n", u"191212121212"},
        {u"a\t\n\r!&-/\\b", u"ab"},
        {u"--//\\\\", u""},
        {u"Åsa Öberg, 3", u"Åsa Öberg, 3"},  // blanks and other punctuation stay
        {u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.text));
        EXPECT_EQ(WithoutSeparators(c.text), c.expected);
    }
}

}  // namespace
