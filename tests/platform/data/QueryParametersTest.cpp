#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "platform/Error.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

namespace data::testing {
namespace {

class QueryParametersTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        if (IsSkipped()) return;
        db().execute(
            u"CREATE TABLE SAMPLES (ID INTEGER, NAME VARCHAR(60), AMOUNT DOUBLE PRECISION, BORN TIMESTAMP, "
            u"ACTIVE BOOLEAN)");
        connection.setConnectionString(db().connectionString());
        connection.open();
        insert.setConnection(&connection);
        insert.SQL.Add(u"INSERT INTO SAMPLES (ID, NAME, AMOUNT, BORN, ACTIVE)");
        insert.SQL.Add(u"VALUES (:id, :name, :amount, :born, :active)");
        select.setConnection(&connection);
        select.setLockType(LockType::ReadOnly);
        select.SQL.Add(u"SELECT ID, NAME, AMOUNT, BORN, ACTIVE FROM SAMPLES WHERE ID = :id");
    }

    void readRow(int id) {
        select.Close();
        select.ParamByName(u"id").SetAsInteger(id);
        select.Open();
        ASSERT_EQ(select.RecordCount(), 1);
    }

    Connection connection;
    Query insert;
    Query select;
};

TEST_P(QueryParametersTest, EveryTypeTravelsBothWays) {
    const TDateTime born = encodeDateTime({1987, 6, 5, 14, 30, 15, 250});
    insert.ParamByName(u"id").SetAsInteger(1);
    insert.ParamByName(u"NAME").SetAsString(u"Åsa Öberg");
    insert.ParamByName(u"amount").SetAsFloat(1234.5625);
    insert.ParamByName(u"born").SetAsDateTime(born);
    insert.ParamByName(u"active").SetAsBoolean(true);
    ASSERT_EQ(insert.ExecSQL(), 1);

    readRow(1);
    EXPECT_EQ(select.FieldByName(u"id").AsInteger(), 1);
    EXPECT_EQ(select.FieldByName(u"name").AsString(), u"Åsa Öberg");
    EXPECT_EQ(select.FieldByName(u"amount").AsFloat(), 1234.5625);
    EXPECT_EQ(select.FieldByName(u"born").DataType(), FieldType::DateTime);
    EXPECT_EQ(select.FieldByName(u"born").AsDateTime(), born);
    EXPECT_EQ(decodeDateTime(select.FieldByName(u"born").AsDateTime()), (DateTimeParts{1987, 6, 5, 14, 30, 15, 250}));
    EXPECT_EQ(select.FieldByName(u"born").AsString(), u"1987-06-05 14:30:15");
    EXPECT_TRUE(select.FieldByName(u"active").AsBoolean());
}

TEST_P(QueryParametersTest, NullsOfEveryTypeAreStoredAndReadAsNull) {
    insert.ParamByName(u"id").SetAsInteger(2);
    // Declared types with no value, as the program clears a parameter it typed beforehand...
    insert.ParamByName(u"name").SetDataType(FieldType::Text);
    insert.ParamByName(u"amount").SetDataType(FieldType::Float);
    insert.ParamByName(u"born").SetDataType(FieldType::DateTime);
    insert.ParamByName(u"active").SetDataType(FieldType::Boolean);
    ASSERT_EQ(insert.ExecSQL(), 1);
    // ...and a value cleared after it was set.
    insert.ParamByName(u"id").SetAsInteger(3);
    insert.ParamByName(u"born").SetAsDateTime(encodeDate(2000, 1, 1));
    insert.ParamByName(u"born").Clear();
    ASSERT_EQ(insert.ExecSQL(), 1);

    for (int id : {2, 3}) {
        SCOPED_TRACE(id);
        readRow(id);
        for (const char16_t* name : {u"NAME", u"AMOUNT", u"BORN", u"ACTIVE"}) {
            SCOPED_TRACE(platform::toUtf8(name));
            const Field& field = select.FieldByName(name);
            EXPECT_TRUE(field.IsNull());
            EXPECT_EQ(field.AsString(), u"");
        }
        EXPECT_EQ(select.FieldByName(u"BORN").AsDateTime(), TDateTime(0));
        EXPECT_EQ(select.FieldByName(u"AMOUNT").AsInteger(), 0);
        EXPECT_FALSE(select.FieldByName(u"ACTIVE").AsBoolean());
    }
}

TEST_P(QueryParametersTest, AParameterUsedTwiceGetsTheSameValueInBothPlaces) {
    db().execute(u"INSERT INTO SAMPLES (ID, NAME) VALUES (1, 'a'), (2, 'b'), (3, 'c')");
    Query query;
    query.setConnection(&connection);
    query.SQL.Add(u"SELECT ID FROM SAMPLES WHERE ID = :n OR ID = :n + 1 ORDER BY ID");
    ASSERT_EQ(query.ParamCount(), 1u);
    query.ParamByName(u"n").SetAsInteger(2);
    query.Open();
    ASSERT_EQ(query.RecordCount(), 2);
    EXPECT_EQ(query.FieldByName(u"ID").AsInteger(), 2);
    query.Next();
    EXPECT_EQ(query.FieldByName(u"ID").AsInteger(), 3);
}

TEST_P(QueryParametersTest, QuotesInATextParameterAreStoredAsTextNeverRunAsSql) {
    const platform::UString hostile = u"O'Brien'); DELETE FROM SAMPLES; --";
    db().execute(u"INSERT INTO SAMPLES (ID, NAME) VALUES (7, 'keep me')");
    insert.ParamByName(u"id").SetAsInteger(1);
    insert.ParamByName(u"name").SetAsString(hostile);
    ASSERT_EQ(insert.ExecSQL(), 1);

    Query byName;
    byName.setConnection(&connection);
    byName.SQL.Add(u"SELECT ID, NAME FROM SAMPLES WHERE NAME = :name");
    byName.ParamByName(u"name").SetAsString(hostile);
    byName.Open();
    ASSERT_EQ(byName.RecordCount(), 1);
    EXPECT_EQ(byName.FieldByName(u"NAME").AsString(), hostile);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM SAMPLES"), u"2");
}

TEST_P(QueryParametersTest, ParametersKeepTheirValuesWhileTheSqlStillNamesThem) {
    Query query;
    query.setConnection(&connection);
    query.SQL.Add(u"SELECT * FROM SAMPLES");
    query.SQL.Add(u"WHERE NAME = :name");
    query.ParamByName(u"name").SetAsString(u"kept");
    query.SQL.Add(u"AND ID = :id");
    EXPECT_EQ(query.ParamByName(u"NAME").Value(), Variant(u"kept"));
    EXPECT_TRUE(query.ParamByName(u"id").IsNull());
    query.SQL.Clear();
    query.SQL.Add(u"SELECT * FROM SAMPLES");
    EXPECT_EQ(query.ParamCount(), 0u);
}

KF_DATA_BACKENDS(QueryParametersTest);

}  // namespace
}  // namespace data::testing
