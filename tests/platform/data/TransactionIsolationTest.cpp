// What one connection's transaction holds, as another connection of the same program meets it: reads hold nothing
// after their statement (READ COMMITTED, on SQLite as on a server), writes hold what they wrote until the end, and
// every wait for a lock ends after the command time-out with the driver's message.
#include <gtest/gtest.h>

#include <chrono>

#include "TestDatabase.h"
#include "platform/Error.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "tests/support/ErrorOf.h"

namespace data::testing {
namespace {

using support::errorOf;

// SQLite is run with and without its write-ahead log: with it, an old read snapshot makes a later write be refused;
// without it, a reader's shared lock makes another connection's commit wait.
enum class Journal { Default, WriteAheadLog };

struct IsolationCase {
    Backend backend;
    Journal journal;
};

std::string caseName(const ::testing::TestParamInfo<IsolationCase>& info) {
    if (info.param.backend == Backend::PostgreSQL) return "PostgreSQL";
    return info.param.journal == Journal::WriteAheadLog ? "SQLiteWal" : "SQLite";
}

class TransactionIsolationTest : public ::testing::TestWithParam<IsolationCase> {
protected:
    void SetUp() override {
        database.emplace(GetParam().backend);
        if (!database->unavailable().empty()) GTEST_SKIP() << database->unavailable();
        database->execute(u"CREATE TABLE NOTES (ID INTEGER, TEXT VARCHAR(40))");
        database->execute(u"INSERT INTO NOTES (ID, TEXT) VALUES (1, 'first')");
        // The driver switches the file to its write-ahead log when it connects (the mode stays in the file).
        const UString journal = GetParam().journal == Journal::WriteAheadLog ? u";JournalMode=WAL" : u"";
        for (Connection* c : {&first, &second}) {
            c->setConnectionString(database->connectionString() + journal);
            // Short, so that a fault shows as a failure in a second rather than as a hang; it also stands in front
            // of the test database's own busy time-out of 2 seconds.
            c->setCommandTimeout(1);
            c->open();
        }
    }

    static int count(Connection& connection) {
        Query query;
        query.setConnection(&connection);
        query.SQL.Add(u"SELECT COUNT(*) AS N FROM NOTES");
        query.Open();
        return query.FieldByName(u"n").AsInteger();
    }

    static long long run(Connection& connection, const UString& sql) {
        Query statement;
        statement.setConnection(&connection);
        statement.SQL.Add(sql);
        return statement.ExecSQL();
    }

    std::optional<TestDatabase> database;
    Connection first;
    Connection second;
};

// The import's story: the record connection has read inside a transaction it keeps open, the counter connection
// commits a new number, then the record connection writes the row that carries it.
TEST_P(TransactionIsolationTest, AnOpenTransactionThatHasOnlyReadNeitherBlocksNorOutdatesLaterWrites) {
    first.BeginTrans();
    EXPECT_EQ(count(first), 1);

    // Another connection commits while the first's transaction is open: nothing of the first holds it up.
    EXPECT_EQ(run(second, u"INSERT INTO NOTES (ID, TEXT) VALUES (2, 'second')"), 1);

    // The first connection sees that commit (READ COMMITTED) and may write after it.
    EXPECT_EQ(count(first), 2);
    EXPECT_EQ(run(first, u"INSERT INTO NOTES (ID, TEXT) VALUES (3, 'third')"), 1);
    EXPECT_TRUE(first.InTransaction());
    first.CommitTrans();
    EXPECT_EQ(count(second), 3);
}

TEST_P(TransactionIsolationTest, AnEditedRowIsPostedAfterAnotherConnectionCommitted) {
    Query notes;
    notes.setConnection(&first);
    notes.SQL.Add(u"SELECT * FROM NOTES WHERE ID = 1");
    first.BeginTrans();
    notes.Open();
    run(second, u"INSERT INTO NOTES (ID, TEXT) VALUES (2, 'second')");
    notes.Edit();
    notes.FieldByName(u"TEXT").SetAsString(u"edited");
    notes.Post();
    first.CommitTrans();
    EXPECT_EQ(database->scalar(u"SELECT TEXT FROM NOTES WHERE ID = 1"), u"edited");
}

// Once a transaction has written, it holds what it wrote and reads its own writes until it ends; another
// connection that wants the same row waits for the command time-out and is then refused with the driver's message.
TEST_P(TransactionIsolationTest, AWrittenTransactionHoldsItsRowsAndAWaitForThemEndsAtTheCommandTimeout) {
    first.BeginTrans();
    run(first, u"UPDATE NOTES SET TEXT = 'mine' WHERE ID = 1");
    EXPECT_EQ(database->scalar(u"SELECT TEXT FROM NOTES WHERE ID = 1"), u"first");

    const auto started = std::chrono::steady_clock::now();
    const std::string refusal = errorOf([&] { run(second, u"UPDATE NOTES SET TEXT = 'theirs' WHERE ID = 1"); });
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(refusal.empty());
    EXPECT_NE(refusal[0], '[') << refusal;  // the driver's own words, without the driver manager's tags
    // Bounded by the time-out, not by the driver's default wait (100 seconds for SQLite, none for PostgreSQL).
    EXPECT_LT(waited, std::chrono::seconds(20)) << refusal;

    Query mine;
    mine.setConnection(&first);
    mine.SQL.Add(u"SELECT TEXT FROM NOTES WHERE ID = 1");
    mine.Open();
    EXPECT_EQ(mine.FieldByName(u"TEXT").AsString(), u"mine");
    first.CommitTrans();
    EXPECT_EQ(run(second, u"UPDATE NOTES SET TEXT = 'theirs' WHERE ID = 1"), 1);
}

TEST_P(TransactionIsolationTest, ARollbackUndoesTheWritesButNotWhatOthersCommittedMeanwhile) {
    first.BeginTrans();
    EXPECT_EQ(count(first), 1);
    run(second, u"INSERT INTO NOTES (ID, TEXT) VALUES (2, 'second')");
    run(first, u"INSERT INTO NOTES (ID, TEXT) VALUES (3, 'third')");
    first.RollbackTrans();
    EXPECT_EQ(count(first), 2);
    EXPECT_EQ(database->scalar(u"SELECT COUNT(*) FROM NOTES WHERE ID = 3"), u"0");
}

INSTANTIATE_TEST_SUITE_P(Databases, TransactionIsolationTest,
                         ::testing::Values(IsolationCase{Backend::SQLite, Journal::Default},
                                           IsolationCase{Backend::SQLite, Journal::WriteAheadLog},
                                           IsolationCase{Backend::PostgreSQL, Journal::Default}),
                         caseName);

}  // namespace
}  // namespace data::testing
