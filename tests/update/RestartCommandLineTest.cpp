// The command line a newer copy of the program is started with.
#include <gtest/gtest.h>

#include "toolbox/Cipher.h"
#include "update/RestartCommandLine.h"

namespace update::testing {
namespace {

// A fixed 16-byte key, so every test can decipher what restartCommandLine put on the line.
const toolbox::TMVCipher kCipher{toolbox::CipherKey{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6}};

// The value of `key` in the line's part "key...".
UString valueOf(const UString& line, const UString& key) {
    // Searching for the opening quote plus the key ties the match to the start of a quoted part.
    // So "X_ENCRYPTEDPWORD=" cannot match the key "ENCRYPTEDPWORD=".
    const std::size_t start = line.find(u"\"" + key);
    if (start == UString::npos) return u"<missing>";
    // Skips the quote and the key: for "ENCRYPTEDPWORD=" the value starts 16 characters after the
    // quote. The value ends at the next quote; without one, find gives npos and substr keeps the
    // rest of the line.
    const std::size_t from = start + 1 + key.size();
    return line.substr(from, line.find(u'"', from) - from);
}

// With no login given, both login parts are still added, after the arguments and in this order.
// Each argument becomes one quoted part, with its spaces and backslashes left as they are.
TEST(RestartCommandLineTest, QuotesRestartingThenTheArgumentsThenTheEncipheredLogin) {
    const UString line = restartCommandLine({u"pnr=19121212-1212", u"C:\\Data\\Tessel 32.udl"}, u"", u"", kCipher);
    const UString user = valueOf(line, u"ENCRYPTEDUSNAME=");
    const UString password = valueOf(line, u"ENCRYPTEDPWORD=");
    EXPECT_EQ(line, u"\"RESTARTING=1\" \"pnr=19121212-1212\" \"C:\\Data\\Tessel 32.udl\" \"ENCRYPTEDUSNAME=" + user +
                        u"\" \"ENCRYPTEDPWORD=" + password + u"\"");
    // An empty login is one enciphered block holding no bytes, in Base64.
    EXPECT_EQ(user.size(), 12u);
    EXPECT_EQ(kCipher.DecryptString(user), u"");
    EXPECT_EQ(kCipher.DecryptString(password), u"");
}

TEST(RestartCommandLineTest, EnciphersTheLoginItIsGiven) {
    // Non-ASCII letters in the login must survive the round trip through the cipher and the
    // command line.
    const UString line = restartCommandLine({}, u"användare", u"lösenord1", kCipher);
    EXPECT_EQ(kCipher.DecryptString(valueOf(line, u"ENCRYPTEDUSNAME=")), u"användare");
    EXPECT_EQ(kCipher.DecryptString(valueOf(line, u"ENCRYPTEDPWORD=")), u"lösenord1");
}

TEST(RestartCommandLineTest, ALoginAlreadyOnTheCommandLineIsNotAddedAgain) {
    struct Case {
        std::vector<UString> arguments;
        UString expected;
    };
    // The marker is always put first, even when the arguments already hold one, so the first case
    // has it twice. The login keys are matched in any letter case, so the second case adds neither
    // part.
    const Case cases[] = {
        {{u"RESTARTING=1", u"ENCRYPTEDUSNAME=abc", u"ENCRYPTEDPWORD=def"},
         u"\"RESTARTING=1\" \"RESTARTING=1\" \"ENCRYPTEDUSNAME=abc\" \"ENCRYPTEDPWORD=def\""},
        {{u"encryptedusname=abc", u"EncryptedPword=def"},
         u"\"RESTARTING=1\" \"encryptedusname=abc\" \"EncryptedPword=def\""},
    };
    for (const Case& restart : cases) {
        SCOPED_TRACE(platform::toUtf8(restart.expected));
        EXPECT_EQ(restartCommandLine(restart.arguments, u"", u"", kCipher), restart.expected);
    }
}

TEST(RestartCommandLineTest, OnlyTheMissingPartOfTheLoginIsAdded) {
    const UString line = restartCommandLine({u"ENCRYPTEDUSNAME=abc"}, u"", u"", kCipher);
    // Only the password part is added, after the given user part and in the same quoted form.
    EXPECT_TRUE(line.starts_with(u"\"RESTARTING=1\" \"ENCRYPTEDUSNAME=abc\" \"ENCRYPTEDPWORD="));
    // The marker part is 14 characters plus a space, so the given user key starts at index 16 and
    // runs past 30. Searching from 30 therefore skips it and would find only a second user part.
    EXPECT_EQ(line.find(u"ENCRYPTEDUSNAME=", 30), UString::npos);
}

// withoutRestartArguments, unlike restartCommandLine, removes the marker and login parts from a
// list. It matches them in any letter case, also with empty values, and keeps the rest in their
// order.
TEST(RestartCommandLineTest, TheRestartsOwnPartsAreLeftOutOfTheArgumentsInAnyLetterCase) {
    struct Case {
        std::vector<UString> arguments;
        std::vector<UString> given;
    };
    const std::vector<Case> cases = {
        {{u"RESTARTING=1", u"pnr=19121212-1212", u"ENCRYPTEDUSNAME=x", u"ENCRYPTEDPWORD=y"}, {u"pnr=19121212-1212"}},
        {{u"restarting=1", u"encryptedusname=", u"EncryptedPword="}, {}},
        {{u"UPDATE_ALL", u"C:\\Data\\Tessel.udl"}, {u"UPDATE_ALL", u"C:\\Data\\Tessel.udl"}},
        // Only the marker itself: another value, or the key inside another argument, is the user's.
        {{u"RESTARTING=2", u"X_ENCRYPTEDPWORD=z"}, {u"RESTARTING=2", u"X_ENCRYPTEDPWORD=z"}},
        // The parts a second restart repeats go as well.
        {{u"RESTARTING=1", u"RESTARTING=1", u"19121212-1212"}, {u"19121212-1212"}},
    };
    for (const Case& c : cases) {
        // Every case has at least one argument, so front() is defined; it names the failing case.
        EXPECT_EQ(withoutRestartArguments(c.arguments), c.given) << platform::toUtf8(c.arguments.front());
    }
}

}  // namespace
}  // namespace update::testing
