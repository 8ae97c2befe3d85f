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

const std::string kRowNotFound =
    "Row cannot be located for updating. Some values may have been changed since it was last read.";

// Two clients of one record database, each with its own connection and its own editable query on KUNDER.
class QueryEditingTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        if (IsSkipped()) return;
        db().execute(
            u"CREATE TABLE KUNDER (PATIENTNR INTEGER, PERSONNR VARCHAR(13), F_RNAMN VARCHAR(40), "
            u"EFTERNAMN VARCHAR(40), FODELSEDAG TIMESTAMP, TITEL VARCHAR(20), ANTECKNING TEXT, "
            u"VIKT DOUBLE PRECISION, SKYDDAD BOOLEAN)");
        // Every type of column is part of the condition that finds a row again, written here as literals the way
        // another program would have stored them.
        db().execute(
            u"INSERT INTO KUNDER VALUES (1, '19500101-1234', 'Anna', 'Berg', '1950-01-01 00:00:00', NULL, "
            u"'Long note', 61.25, TRUE), (2, '19600202-2345', 'Bo', 'Ek', NULL, 'Dr', NULL, NULL, FALSE)");
        for (Connection* c : {&mine, &theirs}) {
            c->setConnectionString(db().connectionString());
            c->open();
        }
        for (Query* q : {&QKUNDER, &other}) {
            q->SQL.Add(u"SELECT * FROM KUNDER");
            q->SQL.Add(u"WHERE PERSONNR =:personnr");
        }
        QKUNDER.setConnection(&mine);
        other.setConnection(&theirs);
    }

    void openPatient(Query& query, const char16_t* personnr) {
        query.Close();
        query.ParamByName(u"personnr").SetAsString(personnr);
        query.Open();
        ASSERT_EQ(query.RecordCount(), 1);
    }

    platform::UString stored(const char16_t* column, int patientnr) {
        return db().scalar(u"SELECT " + platform::UString(column) + u" FROM KUNDER WHERE PATIENTNR = " +
                           platform::intToText(patientnr));
    }

    Connection mine;
    Connection theirs;
    Query QKUNDER{nullptr, u"QKUNDER"};
    Query other;
};

TEST_P(QueryEditingTest, AnEditedRowIsWrittenBackAndOnlyThatRow) {
    mine.BeginTrans();
    openPatient(QKUNDER, u"19500101-1234");
    QKUNDER.Edit();
    QKUNDER.FieldByName(u"EFTERNAMN").SetAsString(u"Berg-O'Hara");
    QKUNDER.FieldByName(u"TITEL").SetAsString(u"Fru");
    QKUNDER.FieldByName(u"FODELSEDAG").SetAsDateTime(encodeDateTime({1950, 1, 1, 6, 30, 0, 0}));
    QKUNDER.Post();
    EXPECT_EQ(QKUNDER.State(), DataSetState::Browse);
    EXPECT_EQ(QKUNDER.FieldByName(u"EFTERNAMN").AsString(), u"Berg-O'Hara");
    // The row as posted is what the next post finds it by.
    QKUNDER.Edit();
    QKUNDER.FieldByName(u"F_RNAMN").SetAsString(u"Åsa");
    QKUNDER.Post();
    QKUNDER.Edit();
    QKUNDER.FieldByName(u"ANTECKNING").SetAsString(u"Ändrad");
    QKUNDER.Post();
    mine.CommitTrans();

    EXPECT_EQ(stored(u"EFTERNAMN", 1), u"Berg-O'Hara");
    EXPECT_EQ(stored(u"F_RNAMN", 1), u"Åsa");
    EXPECT_EQ(stored(u"ANTECKNING", 1), u"Ändrad");
    EXPECT_EQ(stored(u"TITEL", 1), u"Fru");
    EXPECT_EQ(stored(u"FODELSEDAG", 1), u"1950-01-01 06:30:00");
    EXPECT_EQ(stored(u"EFTERNAMN", 2), u"Ek");
}

TEST_P(QueryEditingTest, ARowChangedByAnotherClientSinceItWasReadIsNotOverwritten) {
    openPatient(QKUNDER, u"19500101-1234");
    openPatient(other, u"19500101-1234");
    other.Edit();
    other.FieldByName(u"F_RNAMN").SetAsString(u"Annika");
    other.Post();

    QKUNDER.Edit();
    QKUNDER.FieldByName(u"EFTERNAMN").SetAsString(u"Lind");
    EXPECT_EQ(errorOf([&] { QKUNDER.Post(); }), kRowNotFound);
    // The failed row stays in edit state for the caller to cancel, and the other client's change stands.
    EXPECT_EQ(QKUNDER.State(), DataSetState::Edit);
    QKUNDER.Cancel();
    EXPECT_EQ(QKUNDER.FieldByName(u"EFTERNAMN").AsString(), u"Berg");
    EXPECT_EQ(stored(u"F_RNAMN", 1), u"Annika");
    EXPECT_EQ(stored(u"EFTERNAMN", 1), u"Berg");
}

TEST_P(QueryEditingTest, AnAppendedRowIsInsertedWithTheFieldsThatWereSet) {
    mine.BeginTrans();
    openPatient(QKUNDER, u"19500101-1234");
    QKUNDER.Close();
    QKUNDER.ParamByName(u"personnr").SetAsString(u"19700303-3456");
    QKUNDER.Open();
    ASSERT_EQ(QKUNDER.RecordCount(), 0);
    QKUNDER.Append();
    QKUNDER.FieldByName(u"PATIENTNR").SetAsInteger(3);
    QKUNDER.FieldByName(u"PERSONNR").SetAsString(u"19700303-3456");
    QKUNDER.FieldByName(u"F_RNAMN").SetAsString(u"Cecilia");
    QKUNDER.FieldByName(u"FODELSEDAG").SetAsDateTime(TDateTime(0));
    QKUNDER.Post();
    EXPECT_EQ(QKUNDER.RecordCount(), 1);
    EXPECT_EQ(QKUNDER.FieldByName(u"F_RNAMN").AsString(), u"Cecilia");
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM KUNDER"), u"2");  // not committed yet
    mine.CommitTrans();

    EXPECT_EQ(stored(u"F_RNAMN", 3), u"Cecilia");
    EXPECT_EQ(stored(u"FODELSEDAG", 3), u"1899-12-30");
    EXPECT_EQ(stored(u"EFTERNAMN", 3), u"<null>");
}

TEST_P(QueryEditingTest, NullColumnsAndValuesSetAsAnotherTypeAreHandled) {
    openPatient(QKUNDER, u"19600202-2345");  // FODELSEDAG is null: the row is found with IS NULL
    QKUNDER.Edit();
    QKUNDER.FieldByName(u"PATIENTNR").SetAsString(u"20");  // stored as the column's own type
    QKUNDER.FieldByName(u"TITEL").Clear();
    QKUNDER.Post();
    EXPECT_EQ(QKUNDER.FieldByName(u"PATIENTNR").Value(), Variant(20));
    EXPECT_EQ(stored(u"TITEL", 20), u"<null>");
    EXPECT_EQ(stored(u"F_RNAMN", 20), u"Bo");
}

TEST_P(QueryEditingTest, CancelAndUntouchedRowsWriteNothing) {
    openPatient(QKUNDER, u"19500101-1234");
    QKUNDER.Edit();
    QKUNDER.FieldByName(u"F_RNAMN").SetAsString(u"Changed");
    EXPECT_EQ(QKUNDER.FieldByName(u"F_RNAMN").AsString(), u"Changed");
    QKUNDER.Cancel();
    EXPECT_EQ(QKUNDER.FieldByName(u"F_RNAMN").AsString(), u"Anna");
    // An edit with nothing set posts nothing, even when another client changed the row meanwhile.
    db().execute(u"UPDATE KUNDER SET TITEL = 'Prof' WHERE PATIENTNR = 1");
    QKUNDER.Edit();
    QKUNDER.Post();
    QKUNDER.Append();
    QKUNDER.Cancel();
    EXPECT_EQ(QKUNDER.RecordCount(), 1);
    EXPECT_EQ(stored(u"F_RNAMN", 1), u"Anna");
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM KUNDER"), u"2");
}

TEST_P(QueryEditingTest, MovingAwayPostsTheRowAndClosingDropsIt) {
    QKUNDER.SQL.SetText(u"SELECT * FROM KUNDER ORDER BY PATIENTNR");
    QKUNDER.Open();
    QKUNDER.Edit();
    QKUNDER.FieldByName(u"TITEL").SetAsString(u"Moved");
    QKUNDER.Next();
    EXPECT_EQ(stored(u"TITEL", 1), u"Moved");
    QKUNDER.Edit();
    QKUNDER.FieldByName(u"TITEL").SetAsString(u"Closed");
    QKUNDER.Close();
    EXPECT_EQ(stored(u"TITEL", 2), u"Dr");
}

TEST_P(QueryEditingTest, RollingBackUndoesAPostedRow) {
    mine.BeginTrans();
    openPatient(QKUNDER, u"19500101-1234");
    QKUNDER.Edit();
    QKUNDER.FieldByName(u"F_RNAMN").SetAsString(u"Temporary");
    QKUNDER.Post();
    mine.RollbackTrans();
    EXPECT_EQ(stored(u"F_RNAMN", 1), u"Anna");
}

TEST_P(QueryEditingTest, TwoIdenticalRowsAreNeitherOfThemChanged) {
    db().execute(
        u"INSERT INTO KUNDER VALUES (1, '19500101-1234', 'Anna', 'Berg', '1950-01-01 00:00:00', NULL, "
        u"'Long note', 61.25, TRUE)");
    QKUNDER.ParamByName(u"personnr").SetAsString(u"19500101-1234");
    QKUNDER.Open();
    ASSERT_EQ(QKUNDER.RecordCount(), 2);
    QKUNDER.Edit();
    QKUNDER.FieldByName(u"F_RNAMN").SetAsString(u"Both?");
    EXPECT_EQ(errorOf([&] { QKUNDER.Post(); }), "Insufficient key column information for updating or refreshing.");
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM KUNDER WHERE F_RNAMN = 'Anna'"), u"2");
}

TEST_P(QueryEditingTest, QueriesThatCannotBeWrittenBackRefuseToEdit) {
    struct Case {
        const char16_t* sql;
        LockType lock;
        std::string message;
    };
    const Case cases[] = {
        {u"SELECT * FROM KUNDER", LockType::ReadOnly, "QKUNDER: Cannot modify a read-only dataset"},
        {u"SELECT a.* FROM KUNDER a, KUNDER b WHERE a.PATIENTNR = b.PATIENTNR", LockType::Optimistic,
         "Insufficient base table information for updating or refreshing."},
        {u"SELECT * FROM KUNDER WHERE 1 = 0", LockType::Optimistic,
         "QKUNDER: Cannot perform this operation on an empty dataset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.sql));
        QKUNDER.setLockType(c.lock);
        QKUNDER.SQL.SetText(c.sql);
        QKUNDER.Open();
        EXPECT_EQ(errorOf([&] { QKUNDER.Edit(); }), c.message);
        EXPECT_EQ(QKUNDER.State(), DataSetState::Browse);
    }
    EXPECT_EQ(errorOf([&] { QKUNDER.FieldByName(u"TITEL").SetAsString(u"x"); }),
              "QKUNDER: Dataset not in edit or insert mode");
}

KF_DATA_BACKENDS(QueryEditingTest);

}  // namespace
}  // namespace data::testing
