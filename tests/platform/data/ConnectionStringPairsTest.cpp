// The two readers of connection strings, and the writers that a value must pass through to read back unchanged.
#include <gtest/gtest.h>

#include "platform/data/ConnectionStringPairs.h"

namespace data {
namespace {

// The pairs as "key|value|place of the value", one per element, so that a table can show them whole.
std::vector<std::string> shown(UStringView text, const std::vector<ConnectionStringPair>& pairs) {
    std::vector<std::string> out;
    for (const ConnectionStringPair& p : pairs) {
        out.push_back(platform::toUtf8(p.key) + "|" + platform::toUtf8(p.value) + "|" +
                      platform::toUtf8(text.substr(p.valueBegin, p.valueEnd - p.valueBegin)) +
                      (p.quoted ? "|quoted" : ""));
    }
    return out;
}

TEST(ConnectionStringPairsTest, OleDbValuesMayBeQuotedAndKeepTheirBlanksOtherwise) {
    struct Case {
        const char16_t* text;
        std::vector<std::string> pairs;
    };
    const Case cases[] = {
        {u"Provider=SQLOLEDB.1;Data Source=KLINIK\\SQL",
         {"Provider|SQLOLEDB.1|SQLOLEDB.1", "Data Source|KLINIK\\SQL|KLINIK\\SQL"}},
        // Blanks around keys go; an unquoted value is kept as written, blanks and all.
        {u" User ID = tessel ;Password=", {"User ID| tessel | tessel ", "Password||"}},
        // Quoted values may hold ";" and "="; a doubled quote is one; text after the closing quote is ignored.
        {u"Password=\"a;Data Source=x\";User ID='it''s' ;Initial Catalog=\"\"",
         {"Password|a;Data Source=x|\"a;Data Source=x\"|quoted", "User ID|it's|'it''s' |quoted",
          "Initial Catalog||\"\"|quoted"}},
        // A key name inside another key or inside a value is no key.
        {u"User ID=klinikPassword=;Password=pw", {"User ID|klinikPassword=|klinikPassword=", "Password|pw|pw"}},
        // Parts without "=" or without a key carry nothing; an unclosed quote runs to the end.
        {u"junk;=x;;Pwd='open;Uid=sa", {"Pwd|open;Uid=sa|'open;Uid=sa|quoted"}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown(c.text, oleDbPairs(c.text)), c.pairs) << platform::toUtf8(c.text);
    }
}

TEST(ConnectionStringPairsTest, OdbcValuesMayBeBracedAndQuotesMeanNothing) {
    struct Case {
        const char16_t* text;
        std::vector<std::string> pairs;
    };
    const Case cases[] = {
        {u"Driver={ODBC Driver 18 for SQL Server};Server=s",
         {"Driver|{ODBC Driver 18 for SQL Server}|{ODBC Driver 18 for SQL Server}|quoted", "Server|s|s"}},
        {u"PWD={a;b}}c};UID=sa", {"PWD|{a;b}}c}|{a;b}}c}|quoted", "UID|sa|sa"}},
        // A value that opens with a quote is an ODBC value like any other: it ends at the next ";".
        {u"UID='x;PWD=secret", {"UID|'x|'x", "PWD|secret|secret"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown(c.text, odbcPairs(c.text)), c.pairs) << platform::toUtf8(c.text);
    }
}

TEST(ConnectionStringPairsTest, WrittenValuesReadBackAsThemselves) {
    struct Case {
        const char16_t* value;
        const char16_t* oleDb;
        const char16_t* odbc;
    };
    const Case cases[] = {
        {u"zulk", u"zulk", u"zulk"},
        {u"", u"", u""},
        {u"a;Data Source=elsewhere", u"\"a;Data Source=elsewhere\"", u"{a;Data Source=elsewhere}"},
        {u"a;Password=", u"\"a;Password=\"", u"{a;Password=}"},
        {u"\"quoted\"", u"\"\"\"quoted\"\"\"", u"\"quoted\""},
        {u"'single", u"\"'single\"", u"'single"},
        {u" blank ", u"\" blank \"", u"{ blank }"},
        {u"in\"side", u"in\"side", u"in\"side"},
        {u"br{ace}", u"br{ace}", u"{br{ace}}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.value));
        EXPECT_EQ(oleDbValue(c.value), c.oleDb);
        EXPECT_EQ(odbcValue(c.value), c.odbc);
        // Between two other keys, the written value is read back whole, and the keys around it stay theirs.
        const UString oleDb = u"User ID=u;Password=" + oleDbValue(c.value) + u";Data Source=srv";
        const auto oleDbRead = oleDbPairs(oleDb);
        ASSERT_EQ(oleDbRead.size(), 3u);
        EXPECT_EQ(oleDbRead[1].value, c.value);
        EXPECT_EQ(oleDbRead[2].value, u"srv");
        const auto odbcRead = odbcPairs(u"UID=u;PWD=" + odbcValue(c.value) + u";Server=srv");
        ASSERT_EQ(odbcRead.size(), 3u);
        EXPECT_EQ(odbcRead[2].key, u"Server");
    }
}

}  // namespace
}  // namespace data
