#include <gtest/gtest.h>

#include <functional>

#include "TestDatabase.h"
#include "platform/Error.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "tests/support/ErrorOf.h"

namespace data::testing {
namespace {

using support::errorOf;

class QueryNavigationTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        if (IsSkipped()) return;
        db().execute(u"CREATE TABLE FIELDCOUNTERS (TABLENAME VARCHAR(40), FIELDNAME VARCHAR(40), COUNTER INTEGER)");
        db().execute(
            u"INSERT INTO FIELDCOUNTERS VALUES ('Kunder', 'patientnr', 41), ('Internet', 'AutoUppdateraTessel32', 1), "
            u"('DATABASE', 'VERSION', 5), ('DICOMSETTINGS', 'USEONLYDICOM', NULL)");
        connection.setConnectionString(db().connectionString());
        connection.open();
        query.setConnection(&connection);
        query.SQL.Add(u"SELECT * FROM FIELDCOUNTERS");
        query.SQL.Add(u"ORDER BY TABLENAME");
    }

    int counter() { return query.FieldByName(u"COUNTER").AsInteger(); }

    Connection connection;
    Query query{nullptr, u"IniData"};
};

TEST_P(QueryNavigationTest, MovesThroughTheRowsAsThePlatformsDatasetsDo) {
    query.Open();
    ASSERT_EQ(query.RecordCount(), 4);
    // Rows in TABLENAME order: DATABASE 5, DICOMSETTINGS null, Internet 1, Kunder 41.
    EXPECT_TRUE(query.Bof());
    EXPECT_FALSE(query.Eof());
    EXPECT_EQ(counter(), 5);

    std::vector<platform::UString> seen;
    for (query.First(); !query.Eof(); query.Next()) seen.push_back(query.FieldByName(u"TABLENAME").AsString());
    EXPECT_EQ(seen, (std::vector<platform::UString>{u"DATABASE", u"DICOMSETTINGS", u"Internet", u"Kunder"}));
    EXPECT_EQ(query.RecNo(), 4);  // Next on the last row stays there
    EXPECT_EQ(counter(), 41);

    query.Prior();
    EXPECT_FALSE(query.Eof());
    EXPECT_EQ(query.RecNo(), 3);
    query.First();
    query.Prior();
    EXPECT_TRUE(query.Bof());
    EXPECT_EQ(query.RecNo(), 1);
    query.Last();
    EXPECT_TRUE(query.Eof());
    EXPECT_FALSE(query.Bof());
    EXPECT_EQ(counter(), 41);
}

TEST_P(QueryNavigationTest, AnEmptyResultIsAtBothEnds) {
    query.SQL.SetText(u"SELECT * FROM FIELDCOUNTERS WHERE TABLENAME = 'none'");
    query.Open();
    EXPECT_EQ(query.RecordCount(), 0);
    EXPECT_EQ(query.RecNo(), 0);
    for (const auto& move : std::vector<std::function<void()>>{[&] { query.Next(); }, [&] { query.Prior(); },
                                                               [&] { query.Last(); }, [&] { query.First(); }}) {
        move();
        EXPECT_TRUE(query.Bof());
        EXPECT_TRUE(query.Eof());
    }
    EXPECT_TRUE(query.FieldByName(u"COUNTER").IsNull());
    EXPECT_EQ(query.FieldByName(u"TABLENAME").AsString(), u"");
}

TEST_P(QueryNavigationTest, FieldsAreFoundWithoutRegardToCaseAndAMissingOneIsNamed) {
    query.Open();
    // PostgreSQL names unquoted columns in lower case; the program asks for them in upper case.
    EXPECT_EQ(query.FieldByName(u"tablename").AsString(), query.FieldByName(u"TableName").AsString());
    EXPECT_EQ(errorOf([&] { query.FieldByName(u"NOSUCH"); }), "IniData: Field 'NOSUCH' not found");
    EXPECT_EQ(query.FindField(u"NOSUCH"), nullptr);
    EXPECT_EQ(errorOf([&] { query.ParamByName(u"tablename"); }), "IniData: Parameter 'tablename' not found");
}

TEST_P(QueryNavigationTest, AClosedQueryRefusesToMove) {
    const std::string closed = "IniData: Cannot perform this operation on a closed dataset";
    EXPECT_EQ(errorOf([&] { query.RecordCount(); }), closed);
    EXPECT_EQ(errorOf([&] { query.Next(); }), closed);
    EXPECT_EQ(errorOf([&] { query.Locate(u"TABLENAME", u"Kunder"); }), closed);
    query.Open();
    query.Close();
    EXPECT_EQ(errorOf([&] { query.Eof(); }), closed);
}

TEST_P(QueryNavigationTest, LocateFindsTheFirstMatchingRowOrStaysPut) {
    query.Open();
    query.Last();
    struct Case {
        platform::UString fields;
        std::vector<Variant> values;
        LocateOptions options;
        int expectedCounter;  // -1: not found, the current row stays the last one
    };
    const std::vector<Case> cases = {
        {u"TABLENAME;FIELDNAME", {u"DATABASE", u"VERSION"}, {}, 5},
        {u"TABLENAME;FIELDNAME", {u"database", u"version"}, {}, -1},
        {u"tablename; fieldname", {u"database", u"version"}, {.caseInsensitive = true}, 5},
        {u"TABLENAME", {u"Inter"}, {.partialKey = true}, 1},
        {u"TABLENAME", {u"inter"}, {.caseInsensitive = true, .partialKey = true}, 1},
        {u"TABLENAME", {u"Inter"}, {}, -1},
        {u"COUNTER", {41}, {}, 41},
        {u"COUNTER", {41.0}, {}, 41},
        {u"COUNTER", {u"41"}, {}, 41},
        {u"COUNTER", {Variant()}, {}, 0},  // the DICOMSETTINGS row, whose counter is null
        {u"COUNTER", {42}, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.fields) + " " + platform::toUtf8(toText(c.values[0])));
        query.Last();
        const bool found = query.Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.expectedCounter != -1);
        EXPECT_EQ(counter(), found ? c.expectedCounter : 41);
    }
    EXPECT_EQ(errorOf([&] {
                  query.Locate(u"TABLENAME;NOPE", std::vector<Variant>{u"a", u"b"});
              }),
              "IniData: Field 'NOPE' not found");
}

TEST_P(QueryNavigationTest, ColumnsOfTheSameNameGetNumberedFieldNames) {
    query.SQL.SetText(
        u"SELECT a.COUNTER, b.COUNTER FROM FIELDCOUNTERS a, FIELDCOUNTERS b "
        u"WHERE a.TABLENAME = 'Kunder' AND b.TABLENAME = 'DATABASE'");
    query.Open();
    EXPECT_EQ(query.FieldByName(u"COUNTER").AsInteger(), 41);
    EXPECT_EQ(query.FieldByName(u"counter_1").AsInteger(), 5);
}

TEST_P(QueryNavigationTest, OpeningSomethingThatReturnsNoRowsIsAnError) {
    query.SQL.SetText(u"UPDATE FIELDCOUNTERS SET COUNTER = 0 WHERE 1 = 0");
    EXPECT_EQ(errorOf([&] { query.Open(); }), "IniData: CommandText does not return a result set");
    EXPECT_FALSE(query.Active());
    Query orphan;
    orphan.SQL.Add(u"SELECT 1");
    EXPECT_EQ(errorOf([&] { orphan.Open(); }), "Missing Connection or ConnectionString");
}

TEST_P(QueryNavigationTest, ADatabaseErrorCarriesTheServersMessage) {
    query.SQL.SetText(u"SELECT * FROM NOSUCHTABLE");
    const std::string message = errorOf([&] { query.Open(); });
    EXPECT_NE(platform::toUtf8(platform::lowerCase(platform::fromUtf8(message))).find("nosuchtable"), std::string::npos)
        << message;
    EXPECT_NE(message[0], '[') << message;
    EXPECT_FALSE(query.Active());
}

KF_DATA_BACKENDS(QueryNavigationTest);

}  // namespace
}  // namespace data::testing
