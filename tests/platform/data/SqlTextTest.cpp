#include <gtest/gtest.h>

#include <vector>

#include "platform/data/SingleTable.h"
#include "platform/data/SqlLines.h"
#include "platform/data/SqlParameters.h"
#include "platform/data/SqlScanner.h"

namespace data {
namespace {

using platform::UString;

TEST(SqlParametersTest, MarksParametersOnlyInTheCodeOfTheStatement) {
    struct Case {
        const char16_t* sql;
        const char16_t* odbc;
        std::vector<UString> markers;
        std::vector<UString> names;
    };
    const Case cases[] = {
        {u"SELECT * FROM FIELDCOUNTERS WHERE TABLENAME =:tablename AND FIELDNAME =:fieldname",
         u"SELECT * FROM FIELDCOUNTERS WHERE TABLENAME =? AND FIELDNAME =?",
         {u"tablename", u"fieldname"},
         {u"tablename", u"fieldname"}},
        {u"WHERE A = :v OR B = :V OR C = :w", u"WHERE A = ? OR B = ? OR C = ?", {u"v", u"V", u"w"}, {u"v", u"w"}},
        {u"SELECT x::int, ':no' FROM t WHERE y = :yes", u"SELECT x::int, ':no' FROM t WHERE y = ?", {u"yes"}, {u"yes"}},
        {u"SELECT \"a:b\", [c:d], `e:f` FROM t", u"SELECT \"a:b\", [c:d], `e:f` FROM t", {}, {}},
        {u"SELECT 'it''s :x' -- :y\r\nFROM t /* :z */ WHERE n = :n",
         u"SELECT 'it''s :x' -- :y\r\nFROM t /* :z */ WHERE n = ?",
         {u"n"},
         {u"n"}},
        {u"SELECT : FROM t WHERE k=:kö2", u"SELECT : FROM t WHERE k=?", {u"kö2"}, {u"kö2"}},
        {u"WHERE s = 'unterminated :x", u"WHERE s = 'unterminated :x", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.sql));
        const ParsedSql parsed = parseParameters(c.sql);
        EXPECT_EQ(parsed.odbcText, c.odbc);
        EXPECT_EQ(parsed.markers, c.markers);
        EXPECT_EQ(parsed.names, c.names);
    }
}

TEST(SingleTableTest, FindsTheOneTableASelectReads) {
    struct Case {
        const char16_t* sql;
        std::optional<UString> table;
    };
    const Case cases[] = {
        {u"SELECT * FROM KUNDER\r\nWHERE PERSONNR =?", u"KUNDER"},
        {u"select * from fieldcounters where tablename = ?", u"fieldcounters"},
        {u"SELECT * FROM dbo.KUNDER k WHERE k.PERSONNR = ?", u"dbo.KUNDER"},
        {u"SELECT * FROM \"My Table\" AS t ORDER BY 1", u"\"My Table\""},
        {u"SELECT * FROM [dbo].[KUNDER];", u"[dbo].[KUNDER]"},
        {u"SELECT (SELECT MAX(N) FROM OTHER), 'FROM X, Y' FROM T WHERE A IN (SELECT B FROM U, V)", u"T"},
        {u"SELECT * FROM T -- , U\r\n", u"T"},
        {u"SELECT COUNT(*) FROM PATREG, KUNDER WHERE KUNDER.PATIENTNR = PATREG.PATIENTNR", std::nullopt},
        {u"SELECT * FROM KUNDER LEFT JOIN UNLOCKEDKLINIKER ON 1 = 1", std::nullopt},
        {u"SELECT * FROM KUNDER K JOIN X ON 1 = 1", std::nullopt},
        {u"SELECT * FROM (SELECT * FROM KUNDER) K", std::nullopt},
        {u"SELECT A FROM T UNION SELECT A FROM U", std::nullopt},
        {u"SELECT 1", std::nullopt},
        {u"UPDATE T SET A = 1", std::nullopt},
        {u"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.sql));
        EXPECT_EQ(singleTableOf(c.sql), c.table);
    }
}

// Only a SELECT is taken for a read that may let go of what it read; anything else holds until the transaction ends.
TEST(SqlStatementKindTest, OnlyAStatementThatStartsWithSelectReads) {
    struct Case {
        const char16_t* sql;
        bool select;
    };
    const Case cases[] = {
        {u"SELECT * FROM KUNDER", true},
        {u"  select count(*) from PATREG", true},
        {u"-- the patient list\r\nSELECT PERSONNR FROM KUNDER", true},
        {u"/* note */ (SELECT 1)", true},
        {u"SELECTED_ROWS", false},
        {u"UPDATE KUNDER SET AKTIV = 'T'", false},
        {u"INSERT INTO KUNDER (PATIENTNR) SELECT 1", false},
        {u"WITH x AS (SELECT 1) DELETE FROM KUNDER", false},
        {u"EXEC sp_who", false},
        {u"'SELECT'", false},
        {u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.sql));
        EXPECT_EQ(isSelect(c.sql), c.select);
    }
}

TEST(SqlLinesTest, JoinsAndSplitsLinesAndReportsEveryChange) {
    int changes = 0;
    SqlLines lines([&] { ++changes; });
    lines.Add(u"SELECT * FROM FIELDCOUNTERS");
    lines.Add(u"WHERE TABLENAME =:tablename");
    EXPECT_EQ(lines.Text(), u"SELECT * FROM FIELDCOUNTERS\r\nWHERE TABLENAME =:tablename");
    lines.SetText(u"a\r\nb\nc\rd");
    ASSERT_EQ(lines.Count(), 4u);
    EXPECT_EQ(lines[3], u"d");
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0u);
    EXPECT_EQ(changes, 4);
}

}  // namespace
}  // namespace data
