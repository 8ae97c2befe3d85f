// Reading and setting the keys of a connection string by plain text search, and the quoting of values that come from
// outside a DataProvider file.
#include <gtest/gtest.h>

#include "platform/data/OleDbConnectionString.h"
#include "toolbox/ConnectionValues.h"

namespace {

using platform::UString;
using namespace toolbox;

const UString kTessel =
    u"Provider=SQLOLEDB.1;Password=hemligt;Persist Security Info=True;User ID=kvaddo;"
    u"Initial Catalog=TESSEL;Data Source=KLINIK\\SQL";

TEST(ConnectionValuesTest, GetFindsTheFirstOccurrenceWithItsLetterCase) {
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
        // Plain text search: a key inside another value counts, as it always has.
        {u"Extended Properties=Password=inner;Password=outer", u"Password=", u"inner"},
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
    };
    for (const Case& c : cases) {
        UString text = c.text;
        MVSetConnectionValue(text, c.key, u";", c.value);
        EXPECT_EQ(text, c.expected) << platform::toUtf8(c.text) << " / " << platform::toUtf8(c.key);
    }
}

TEST(ConnectionValuesTest, WindowsAuthenticationIsAskedForInAnyLetterCase) {
    EXPECT_TRUE(asksForWindowsAuthentication(u"Provider=SQLOLEDB;Integrated Security=SSPI;Data Source=s"));
    EXPECT_TRUE(asksForWindowsAuthentication(u"provider=sqloledb;integrated security=sspi"));
    EXPECT_TRUE(asksForWindowsAuthentication(u"Integrated Security=Sspi"));
    EXPECT_FALSE(asksForWindowsAuthentication(u"Integrated Security = SSPI"));
    EXPECT_FALSE(asksForWindowsAuthentication(u"Provider=SQLOLEDB;User ID=u;Password=p"));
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

TEST(ConnectionValuesTest, OleDbValueKeepsAValueFromAddingKeys) {
    struct Case {
        UString value, written, odbcPassword;
    };
    const Case cases[] = {
        {u"zulk", u"zulk", u"zulk"},
        {u"", u"", u""},
        {u"a;Data Source=elsewhere", u"\"a;Data Source=elsewhere\"", u"{a;Data Source=elsewhere}"},
        {u"\"quoted\"", u"\"\"\"quoted\"\"\"", u"\"quoted\""},
        {u"'single", u"\"'single\"", u"'single"},
        {u" blank ", u"\" blank \"", u"{ blank }"},
        {u"in\"side", u"in\"side", u"in\"side"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(oleDbValue(c.value), c.written) << platform::toUtf8(c.value);
        // The data layer reads back the value itself, and the server stays the one named before it.
        EXPECT_EQ(
            data::odbcConnectionString(u"Provider=SQLOLEDB;Data Source=srv;User ID=u;Password=" + oleDbValue(c.value)),
            u"Driver={ODBC Driver 17 for SQL Server};Server=srv;UID=u;PWD=" + c.odbcPassword)
            << platform::toUtf8(c.value);
    }
}

}  // namespace
