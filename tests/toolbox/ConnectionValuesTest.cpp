// Reading and setting the keys of a connection string by its pairs, so that a value can never pass for a key.
#include <gtest/gtest.h>

#include <stdexcept>

#include "toolbox/ConnectionValues.h"

namespace {

using platform::UString;
using namespace toolbox;

const UString kTessel =
    u"Provider=SQLOLEDB.1;Password=hemligt;Persist Security Info=True;User ID=kvaddo;"
    u"Initial Catalog=TESSEL;Data Source=KLINIK\\SQL";

TEST(ConnectionValuesTest, GetFindsTheFirstPairOfTheKeyWithItsLetterCase) {
    struct Case {
        UString text, key, expected;
    };
    const Case cases[] = {
        {kTessel, u"Initial Catalog=", u"TESSEL"},
        {kTessel, u"Data Source=", u"KLINIK\\SQL"},  // the last key runs to the end
        {kTessel, u"Provider=", u"SQLOLEDB.1"},
        {kTessel, u"Password=", u"hemligt"},
        {kTessel, u"password=", u""},  // another letter case is another key
        {kTessel, u"Integrated Security=", u""},
        {u"User ID=;Password=x", u"User ID=", u""},
        {u"Data Source=a;Data Source=b", u"Data Source=", u"a"},
        // A key is a whole key: not the tail of another key, nor text inside a value.
        {u"Extended Properties=Password=inner;Password=outer", u"Password=", u"outer"},
        {u"User ID=klinikPassword=;Password=pw", u"Password=", u"pw"},
        {u"User ID=\"a;Password=\";Password=pw", u"Password=", u"pw"},
        {u"User ID=\"a;Password=\"", u"Password=", u""},
        {u"klinikPassword=x", u"Password=", u""},
        // A quoted value comes back without its quotes; an unquoted one as written, blanks and all.
        {u"User ID=\"a;Password=\";Password=pw", u"User ID=", u"a;Password="},
        {u"Password='it''s'", u"Password=", u"it's"},
        {u"User ID= tessel ;Password=x", u"User ID=", u" tessel "},
        {u" Data Source =KLINIK", u"Data Source=", u"KLINIK"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MVGetConnectionValue(c.text, c.key, u";"), c.expected) << platform::toUtf8(c.key);
    }
}

TEST(ConnectionValuesTest, SetReplacesAppendsOrLeavesAlone) {
    struct Case {
        UString text, key, value, expected;
    };
    const Case cases[] = {
        {u"Provider=SQLOLEDB;User ID=old;Data Source=s", u"User ID=", u"new",
         u"Provider=SQLOLEDB;User ID=new;Data Source=s"},
        {u"Provider=SQLOLEDB;Data Source=s", u"Data Source=", u"srv2", u"Provider=SQLOLEDB;Data Source=srv2"},
        {u"Provider=SQLOLEDB;Password=old;User ID=u", u"Password=", u"", u"Provider=SQLOLEDB;Password=;User ID=u"},
        {u"Provider=SQLOLEDB;Data Source=s", u"Persist Security Info=", u"True",
         u"Provider=SQLOLEDB;Data Source=s;Persist Security Info=True"},
        {u"Provider=SQLOLEDB;Data Source=s", u"User ID=", u"", u"Provider=SQLOLEDB;Data Source=s"},
        {u"Provider=", u"Persist Security Info=", u"True", u"Provider=;Persist Security Info=True"},
        {u"user id=bob", u"User ID=", u"kvaddo", u"user id=bob;User ID=kvaddo"},
        {u"Data Source=a;Data Source=b", u"Data Source=", u"c", u"Data Source=c;Data Source=b"},
        // The value is written so that it reads back as itself; a quoted value is replaced whole.
        {u"Provider=SQLOLEDB;User ID=u", u"User ID=", u"a;Password=", u"Provider=SQLOLEDB;User ID=\"a;Password=\""},
        {u"Password=\"x;y\";User ID=u", u"Password=", u"z", u"Password=z;User ID=u"},
        {u"User ID=klinikPassword=;Data Source=s", u"Password=", u"pw",
         u"User ID=klinikPassword=;Data Source=s;Password=pw"},
        // A pair that already holds the value stays exactly as written.
        {u"User ID= tessel ;Initial Catalog=\"A;B\"", u"Initial Catalog=", u"A;B",
         u"User ID= tessel ;Initial Catalog=\"A;B\""},
        {u"User ID= tessel ;Password=x", u"User ID=", u" tessel ", u"User ID= tessel ;Password=x"},
    };
    for (const Case& c : cases) {
        UString text = c.text;
        MVSetConnectionValue(text, c.key, u";", c.value);
        EXPECT_EQ(text, c.expected) << platform::toUtf8(c.text) << " / " << platform::toUtf8(c.key);
    }
}

// The credentials completion sets the user name before the password: a user name that looks like the next key
// must not catch the password, nor keep it out of its own pair.
TEST(ConnectionValuesTest, AUserNameThatLooksLikeAKeyStaysAUserName) {
    for (const UString& user : {UString(u"a;Password="), UString(u"klinikPassword="), UString(u"\"Password=x"),
                                UString(u"x;Integrated Security=SSPI")}) {
        SCOPED_TRACE(platform::toUtf8(user));
        UString text = u"Provider=SQLOLEDB.1;Initial Catalog=TESSEL;Data Source=KLINIK";
        MVSetConnectionValue(text, u"User ID=", u";", user);
        MVSetConnectionValue(text, u"Password=", u";", u"hemligt");
        TDBConnection parts;
        readConnectionParts(text, parts);
        EXPECT_EQ(parts, (TDBConnection{u"TESSEL", u"KLINIK", user, u"hemligt", u""}));
        EXPECT_FALSE(asksForWindowsAuthentication(text));
        // Set once more with the same values, the string does not change.
        const UString once = text;
        MVSetConnectionValue(text, u"User ID=", u";", user);
        MVSetConnectionValue(text, u"Password=", u";", u"hemligt");
        EXPECT_EQ(text, once);
    }
}

TEST(ConnectionValuesTest, PairsAreSeparatedBySemicolonsOnly) {
    UString text = u"User ID=u";
    EXPECT_THROW(MVGetConnectionValue(text, u"User ID=", u","), std::invalid_argument);
    EXPECT_THROW(MVSetConnectionValue(text, u"User ID=", u"", u"v"), std::invalid_argument);
    EXPECT_EQ(text, u"User ID=u");
}

TEST(ConnectionValuesTest, WindowsAuthenticationIsAskedForInAnyLetterCase) {
    EXPECT_TRUE(asksForWindowsAuthentication(u"Provider=SQLOLEDB;Integrated Security=SSPI;Data Source=s"));
    EXPECT_TRUE(asksForWindowsAuthentication(u"provider=sqloledb;integrated security=sspi"));
    EXPECT_TRUE(asksForWindowsAuthentication(u"Integrated Security=Sspi"));
    EXPECT_TRUE(asksForWindowsAuthentication(u"Integrated Security='SSPI';Data Source=s"));
    EXPECT_TRUE(asksForWindowsAuthentication(u"Integrated Security=SSPI ;Data Source=s"));
    EXPECT_FALSE(asksForWindowsAuthentication(u"Integrated Security = SSPI"));
    EXPECT_FALSE(asksForWindowsAuthentication(u"Provider=SQLOLEDB;User ID=u;Password=p"));
    // Only the key itself asks for it, not a value that holds its text.
    EXPECT_FALSE(asksForWindowsAuthentication(u"Provider=SQLOLEDB;User ID=\"x;Integrated Security=SSPI\""));
    EXPECT_FALSE(asksForWindowsAuthentication(u"Provider=SQLOLEDB;Integrated Security=SSPIX"));
}

TEST(ConnectionValuesTest, PartsAreTheFourKeysAndKeepTheProcessId) {
    TDBConnection parts;
    parts.SQLProcessID = u"57";
    parts.Username = u"earlier";
    readConnectionParts(kTessel, parts);
    EXPECT_EQ(parts, (TDBConnection{u"TESSEL", u"KLINIK\\SQL", u"kvaddo", u"hemligt", u"57"}));
    readConnectionParts(u"Provider=SQLOLEDB.1;Integrated Security=SSPI", parts);
    EXPECT_EQ(parts, (TDBConnection{u"", u"", u"", u"", u"57"}));
}

}  // namespace
