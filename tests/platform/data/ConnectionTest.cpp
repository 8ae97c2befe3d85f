#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "platform/Error.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/Transactions.h"
#include "tests/support/ErrorOf.h"

namespace data::testing {
namespace {

using support::errorOf;

class ConnectionTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        if (IsSkipped()) return;
        db().execute(u"CREATE TABLE NOTES (ID INTEGER, TEXT VARCHAR(40))");
        for (Connection* c : {&first, &second}) {
            c->setConnectionString(db().connectionString());
            c->open();
        }
    }

    int countOn(Connection& connection) {
        Query query;
        query.setConnection(&connection);
        query.SQL.Add(u"SELECT COUNT(*) AS N FROM NOTES");
        query.Open();
        return query.FieldByName(u"n").AsInteger();
    }

    void insertOn(Connection& connection, int id) {
        Query insert;
        insert.setConnection(&connection);
        insert.SQL.Add(u"INSERT INTO NOTES (ID, TEXT) VALUES (:id, 'x')");
        insert.ParamByName(u"id").SetAsInteger(id);
        EXPECT_EQ(insert.ExecSQL(), 1);
    }

    Connection first;
    Connection second;
};

TEST_P(ConnectionTest, CommittedWorkIsSeenByAnotherConnectionAndRolledBackWorkIsNot) {
    first.BeginTrans();
    insertOn(first, 1);
    EXPECT_TRUE(first.InTransaction());
    EXPECT_EQ(countOn(first), 1);
    first.CommitTrans();
    EXPECT_FALSE(first.InTransaction());
    EXPECT_EQ(countOn(second), 1);

    first.BeginTrans();
    insertOn(first, 2);
    EXPECT_EQ(countOn(first), 2);
    first.RollbackTrans();
    EXPECT_EQ(countOn(first), 1);
    EXPECT_EQ(countOn(second), 1);
}

TEST_P(ConnectionTest, WorkOutsideATransactionIsCommittedAtOnce) {
    insertOn(first, 1);
    EXPECT_EQ(countOn(second), 1);
}

TEST_P(ConnectionTest, ClosingRollsBackAnOpenTransactionAndClosesTheQueries) {
    Query reader;
    reader.setConnection(&first);
    reader.SQL.Add(u"SELECT * FROM NOTES");
    first.BeginTrans();
    insertOn(first, 1);
    reader.Open();
    ASSERT_EQ(first.DataSets().size(), 1u);
    first.close();
    EXPECT_FALSE(first.connected());
    EXPECT_FALSE(first.InTransaction());
    EXPECT_FALSE(reader.Active());
    EXPECT_EQ(countOn(second), 0);
    EXPECT_EQ(errorOf([&] { reader.Open(); }), "Operation is not allowed when the object is closed.");
}

TEST_P(ConnectionTest, TransactionCallsOutOfOrderFailWithAdosMessages) {
    EXPECT_EQ(errorOf([&] { first.CommitTrans(); }), "No transaction is active.");
    EXPECT_EQ(errorOf([&] { first.RollbackTrans(); }), "No transaction is active.");
    first.BeginTrans();
    EXPECT_EQ(errorOf([&] { first.BeginTrans(); }), "Cannot start more transactions on this session.");
    EXPECT_EQ(errorOf([&] { first.setConnectionString(u"x"); }), "Operation is not allowed when the object is open.");
    Connection closed;
    EXPECT_EQ(errorOf([&] { closed.BeginTrans(); }), "Operation is not allowed when the object is closed.");
}

TEST_P(ConnectionTest, AFailedStatementOutsideATransactionLeavesNothingBehind) {
    Query bad;
    bad.setConnection(&first);
    bad.SQL.Add(u"INSERT INTO NOTES (ID, NOSUCHCOLUMN) VALUES (1, 2)");
    EXPECT_THROW(bad.ExecSQL(), platform::Error);
    // The connection goes on working, and its next statement is not caught in what failed.
    insertOn(first, 3);
    EXPECT_EQ(countOn(second), 1);
}

TEST_P(ConnectionTest, BeginningUnlessOpenJoinsTheOpenTransaction) {
    beginUnlessOpen(first);
    insertOn(first, 1);
    beginUnlessOpen(first);  // no "Cannot start more transactions": the insert stays in the same transaction
    EXPECT_TRUE(first.InTransaction());
    first.RollbackTrans();
    EXPECT_EQ(countOn(second), 0);
    Connection closed;
    EXPECT_EQ(errorOf([&] { beginUnlessOpen(closed); }), "Operation is not allowed when the object is closed.");
}

// Both ways of rolling back "if open" undo an open transaction and do nothing (no "No transaction is active.")
// without one.
TEST_P(ConnectionTest, RollingBackIfOpenUndoesAnOpenTransactionAndOtherwiseDoesNothing) {
    const struct {
        const char* name;
        void (*rollBack)(Connection&);
    } ways[] = {
        {"rollBackIfOpen", [](Connection& c) { rollBackIfOpen(c); }},
        {"rollBackIfOpenIgnoringFailure", [](Connection& c) { rollBackIfOpenIgnoringFailure(&c); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        first.BeginTrans();
        insertOn(first, 1);
        way.rollBack(first);
        EXPECT_FALSE(first.InTransaction());
        EXPECT_EQ(countOn(first), 0);
        EXPECT_NO_THROW(way.rollBack(first));
        EXPECT_FALSE(first.InTransaction());
    }
    // A query without a connection hands over none.
    EXPECT_NO_THROW(rollBackIfOpenIgnoringFailure(nullptr));
}

KF_DATA_BACKENDS(ConnectionTest);

// Opening fails with the driver's own message, without the driver manager's bracketed tags in front of it.
TEST(ConnectionOpenTest, FailuresCarryTheDriversMessage) {
    struct Case {
        const char16_t* connectionString;
        const char* expected;  // a part of the message
    };
    const Case cases[] = {
        {u"Driver=NoSuchDriver;Database=x", "Can't open lib 'NoSuchDriver'"},
        {u"DSN=NoSuchDataSource", "Data source name not found"},
        {u"Driver=SQLite3;Database=/nonexistent-folder/x.db", "connect failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Connection connection;
        connection.setConnectionString(c.connectionString);
        const std::string message = errorOf([&] { connection.open(); });
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_NE(message[0], '[') << message;
        EXPECT_FALSE(connection.connected());
    }
}

TEST(ConnectionOpenTest, AnUnreachablePostgresServerIsReportedAsTheDriverSaysIt) {
    Connection connection;
    // Port 1 on loopback: nobody listens there, so the refusal comes at once.
    connection.setConnectionString(u"Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;Database=x;Uid=x;Pwd=;");
    const std::string message = errorOf([&] { connection.open(); });
    if (message.find("Can't open lib") != std::string::npos)
        GTEST_SKIP() << "the PostgreSQL ODBC driver is not installed";
    EXPECT_NE(message.find("Connection refused"), std::string::npos) << message;
    EXPECT_FALSE(connection.connected());
}

}  // namespace
}  // namespace data::testing
