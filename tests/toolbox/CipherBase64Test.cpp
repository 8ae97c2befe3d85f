#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Error.h"
#include "toolbox/Base64.h"

namespace {

using namespace toolbox;

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // RFC 4648, section 10, plus the two characters that differ between alphabets.
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFB\xEF\xFF", 3), "++//"},
        {std::string("\0\0\0\0", 4), "AAAAAA=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Base64Encode(c.bytes), c.text);
        EXPECT_EQ(Base64Decode(c.text), c.bytes);
    }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryAlignment) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    for (std::size_t skip = 0; skip < 3; ++skip) {
        const std::string bytes = all.substr(skip);
        const std::string text = Base64Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(Base64Decode(text), bytes);
    }
}

TEST(Base64, DecodingIsStrictAboutCharactersAndPadding) {
    struct Case {
        std::string text;
        std::string outcome;  // the bytes, or the failure
    };
    const Case cases[] = {
        {"Zm9v", "foo"},
        {"Zm8", "fo"},  // padding left off: the length still tells
        {"Zg", "f"},
        {"Zh==", "f"},                             // stray low bits in the last character are dropped
        {"Zm9vY", "Invalid Base64 Character"},     // a lone last character cannot make a byte
        {"Zm8=Zm8=", "Invalid Base64 Character"},  // "=" inside the text
        {"Zg=", "Invalid Base64 Character"},       // padding that does not complete the group
        {"Zg===", "Invalid Base64 Character"},
        {"====", "Invalid Base64 Character"},
        {"=", "Invalid Base64 Character"},
        {"Zm9v\n", "Invalid Base64 Character"},
        {"Zm\r\n9v", "Invalid Base64 Character"},
        {"Zm 9v", "Invalid Base64 Character"},
        {"Zm9-", "Invalid Base64 Character"},  // the URL alphabet's characters are not ours
        {"Zm9_", "Invalid Base64 Character"},
        {"Zm9{", "Invalid Base64 Character"},  // just past "z"
        {"Zm9*", "Invalid Base64 Character"},  // just before "+"
        {"Zm9[", "Invalid Base64 Character"},  // inside "+".."z", not in the alphabet
        {"Zm9`", "Invalid Base64 Character"},
        {"Zm9@", "Invalid Base64 Character"},
        {std::string("Zm9\0", 4), "Invalid Base64 Character"},
        {"Zm9\xE4", "Invalid Base64 Character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string outcome;
        try {
            outcome = Base64Decode(c.text);
        } catch (const platform::Error& e) {
            outcome = e.what();
        }
        EXPECT_EQ(outcome, c.outcome);
    }
}

}  // namespace
