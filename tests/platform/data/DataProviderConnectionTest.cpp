// Connections opened as DataProvider files ask, through the real driver manager and drivers.
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "platform/data/DataProviderConnection.h"
#include "platform/data/Query.h"
#include "tests/support/ErrorOf.h"

namespace data::testing {
namespace {

using support::errorOf;

class DataProviderConnectionTest : public DataTest {
protected:
    // The test's database as a data-link file for the OLE DB provider for ODBC would name it.
    UString overOdbc(const UString& more = {}) {
        return u"Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"" + db().connectionString() +
               u"\"" + more;
    }
    Connection connection;
};

// MSDASQL selects the file's catalogue once connected. SQLite has no catalogues and answers with a warning;
// PostgreSQL's driver takes it and stays on its database, as it did under MSDASQL.
TEST_P(DataProviderConnectionTest, AFileOfTheOleDbProviderForOdbcConnectsToItsDataSource) {
    db().execute(u"CREATE TABLE NOTES (ID INTEGER)");
    db().execute(u"INSERT INTO NOTES (ID) VALUES (7)");
    struct Case {
        UString more;
        int connectionTimeout;  // the file's "Connect Timeout", or ADO's default without one
    };
    for (const Case& c : {Case{u"", 15}, Case{u";Initial Catalog=TESSEL;Connect Timeout=7", 7}}) {
        SCOPED_TRACE(platform::toUtf8(c.more));
        Connection connection;
        openDataProvider(connection, overOdbc(c.more));
        ASSERT_TRUE(connection.connected());
        EXPECT_EQ(connection.ConnectionTimeout(), c.connectionTimeout);
        Query query;
        query.setConnection(&connection);
        query.SQL.Add(u"SELECT ID FROM NOTES");
        query.Open();
        EXPECT_EQ(query.FieldByName(u"ID").AsInteger(), 7);
    }
}

TEST_P(DataProviderConnectionTest, AFileTheTranslationRefusesLeavesTheConnectionClosedWithTheReason) {
    EXPECT_EQ(errorOf([&] { openDataProvider(connection, overOdbc(u";Mode=Read")); }),
              "Invalid connection string attribute: 'Mode'");
    EXPECT_FALSE(connection.connected());
    // A connection that fails at the driver is closed too, with the driver's message.
    EXPECT_NE(errorOf([&] { openDataProvider(connection, u"Provider=MSDASQL.1;Data Source=NoSuchDataSource"); }),
              "no error");
    EXPECT_FALSE(connection.connected());
}

KF_DATA_BACKENDS(DataProviderConnectionTest);

}  // namespace
}  // namespace data::testing
