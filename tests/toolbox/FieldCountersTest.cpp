#include <gtest/gtest.h>

#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "tests/toolbox/RecordDatabaseFixture.h"
#include "toolbox/CounterAllocation.h"
#include "toolbox/FieldCounters.h"
#include "toolbox/SharedObjects.h"

namespace toolbox::testing {
namespace {

const UString kClosedConnection = u"Operation is not allowed when the object is closed.";

// The floater's record connection with the toolbox query on it, as the start-up lends it to the toolbox.
class FieldCountersTest : public RecordDatabaseTest {
protected:
    void SetUp() override {
        RecordDatabaseTest::SetUp();
        if (IsSkipped()) return;
        connect(Database1);
        MVToolboxQuery.setConnection(&Database1);
        setMVToolboxQuery(&MVToolboxQuery);
    }

    // Work of the floater's own on the record connection, begun and not committed.
    void insertUncommitted(data::Connection& connection, const UString& table, const UString& field, int counter) {
        if (!connection.InTransaction()) connection.BeginTrans();
        data::Query insert;
        insert.setConnection(&connection);
        insert.SQL.Add(u"INSERT INTO FIELDCOUNTERS (TABLENAME, FIELDNAME, COUNTER) VALUES (:t, :f, :c)");
        insert.ParamByName(u"t").SetAsString(table);
        insert.ParamByName(u"f").SetAsString(field);
        insert.ParamByName(u"c").SetAsInteger(counter);
        insert.ExecSQL();
    }

    data::Connection Database1;
    data::Query MVToolboxQuery;
};

TEST_P(FieldCountersTest, ReadsTheCounterOfAPairAndMinusOneWithoutAMessageForAMissingOne) {
    insertCounter(u"Internet", u"AutoUppdateraTessel32", 1);
    insertCounter(u"DATABASE", u"VERSION", 7);
    insertCounter(u"DICOMSETTINGS", u"USEONLYDICOM", 0);
    struct Case {
        UString table;
        UString field;
        int expected;
    };
    const Case cases[] = {
        {u"Internet", u"AutoUppdateraTessel32", 1},
        {u"DATABASE", u"VERSION", 7},
        {u"DICOMSETTINGS", u"USEONLYDICOM", 0},
        {u"DATABASE", u"VERSIONS", -1},
        {u"Kunder", u"patientnr", -1},
        {u"", u"", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MVGetFieldCounter(c.table, c.field), c.expected) << platform::toUtf8(c.table + u"/" + c.field);
        EXPECT_FALSE(Database1.InTransaction()) << "the read's transaction must not stay open";
    }
    EXPECT_TRUE(dialogs().empty());
}

TEST_P(FieldCountersTest, ReadDiscardsUncommittedWorkOnTheRecordConnection) {
    insertUncommitted(Database1, u"Kunder", u"patientnr", 5);
    // The row the connection itself just wrote is rolled back before the read, so the read cannot see it.
    EXPECT_EQ(MVGetFieldCounter(u"Kunder", u"patientnr"), -1);
    EXPECT_FALSE(Database1.InTransaction());
    EXPECT_TRUE(countersOf(u"Kunder", u"patientnr").empty());
    EXPECT_TRUE(dialogs().empty());
}

TEST_P(FieldCountersTest, FailedReadShowsWhyAndGivesMinusOne) {
    Database1.close();
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    EXPECT_EQ(MVGetFieldCounter(u"DATABASE", u"VERSION"), -1);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0].text, u"Det gick inte att hämta värdet!\r\r" + kClosedConnection);

    // A failure inside the read (the table is gone) leaves no transaction open behind it either.
    connect(Database1);
    db().execute(u"DROP TABLE FIELDCOUNTERS");
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    EXPECT_EQ(MVGetFieldCounter(u"DATABASE", u"VERSION"), -1);
    ASSERT_EQ(dialogs().size(), 2u);
    EXPECT_TRUE(dialogs()[1].text.starts_with(u"Det gick inte att hämta värdet!\r\r"))
        << platform::toUtf8(dialogs()[1].text);
    EXPECT_GT(dialogs()[1].text.size(), UString(u"Det gick inte att hämta värdet!\r\r").size());
    EXPECT_FALSE(Database1.InTransaction());
}

TEST_P(FieldCountersTest, WithoutTheToolboxQueryReadAndWriteReportIt) {
    setMVToolboxQuery(nullptr);
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    EXPECT_EQ(MVGetFieldCounter(u"DATABASE", u"VERSION"), -1);
    MVSetFieldCounter(u"DATABASE", u"VERSION", 5);
    ASSERT_EQ(dialogs().size(), 2u);
    EXPECT_EQ(dialogs()[0].text, u"Det gick inte att hämta värdet!\r\rThe toolbox query has not been created");
    EXPECT_EQ(dialogs()[1].text, u"Det gick inte att spara värdet!\r\rThe toolbox query has not been created");
    EXPECT_TRUE(countersOf(u"DATABASE", u"VERSION").empty());
}

TEST_P(FieldCountersTest, WriteAddsAMissingRowAndUpdatesAnExistingOne) {
    MVSetFieldCounter(u"Internet", u"AutoUppdateraTessel32", 1);
    EXPECT_EQ(countersOf(u"Internet", u"AutoUppdateraTessel32"), std::vector<long long>{1});
    MVSetFieldCounter(u"Internet", u"AutoUppdateraTessel32", 0);
    EXPECT_EQ(countersOf(u"Internet", u"AutoUppdateraTessel32"), std::vector<long long>{0});
    EXPECT_EQ(MVGetFieldCounter(u"Internet", u"AutoUppdateraTessel32"), 0);
    EXPECT_FALSE(Database1.InTransaction());
    EXPECT_TRUE(dialogs().empty());
}

TEST_P(FieldCountersTest, WriteGivesEveryRowOfADuplicatedPairTheValue) {
    // Identical rows cannot be told apart by a row-by-row edit; rows that differ must not disagree afterwards.
    insertCounter(u"DATABASE", u"VERSION", 4);
    insertCounter(u"DATABASE", u"VERSION", 4);
    insertCounter(u"DICOMSETTINGS", u"USEONLYDICOM", 0);
    insertCounter(u"DICOMSETTINGS", u"USEONLYDICOM", 1);
    MVSetFieldCounter(u"DATABASE", u"VERSION", 6);
    MVSetFieldCounter(u"DICOMSETTINGS", u"USEONLYDICOM", 1);
    EXPECT_EQ(countersOf(u"DATABASE", u"VERSION"), (std::vector<long long>{6, 6}));
    EXPECT_EQ(countersOf(u"DICOMSETTINGS", u"USEONLYDICOM"), (std::vector<long long>{1, 1}));
    EXPECT_TRUE(dialogs().empty());
}

TEST_P(FieldCountersTest, FailedWriteShowsWhyAndStoresNothing) {
    // The database refuses the value when the row is posted, after the query went into edit mode.
    db().execute(u"DROP TABLE FIELDCOUNTERS");
    db().execute(
        u"CREATE TABLE FIELDCOUNTERS (TABLENAME VARCHAR(40), FIELDNAME VARCHAR(40), COUNTER INTEGER CHECK (COUNTER < "
        u"100))");
    insertCounter(u"DATABASE", u"VERSION", 5);
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    MVSetFieldCounter(u"DATABASE", u"VERSION", 500);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_TRUE(dialogs()[0].text.starts_with(u"Det gick inte att spara värdet!\r\r"))
        << platform::toUtf8(dialogs()[0].text);
    EXPECT_EQ(countersOf(u"DATABASE", u"VERSION"), std::vector<long long>{5});
    EXPECT_FALSE(Database1.InTransaction());
    EXPECT_FALSE(MVToolboxQuery.Active()) << "no row may stay in edit mode";

    // The connection is usable again at once.
    MVSetFieldCounter(u"DATABASE", u"VERSION", 8);
    EXPECT_EQ(countersOf(u"DATABASE", u"VERSION"), std::vector<long long>{8});
}

TEST_P(FieldCountersTest, FloaterReaderWorksOnTheCounterConnectionAlone) {
    insertCounter(u"DATABASE", u"VERSION", 7);
    CounterClient counters(*this);
    data::Query& IniData = counters.lopnrQuery;
    insertUncommitted(Database1, u"Kunder", u"patientnr", 5);

    EXPECT_EQ(GetDataText(IniData, u"DATABASE", u"VERSION"), 7);
    EXPECT_EQ(GetDataText(IniData, u"DICOMSETTINGS", u"USEONLYDICOM"), -1);
    EXPECT_FALSE(counters.lopnrDatabase.InTransaction());
    // Work on the record connection is another connection's business and survives the counter reads.
    EXPECT_TRUE(Database1.InTransaction());
    Database1.CommitTrans();
    EXPECT_EQ(countersOf(u"Kunder", u"patientnr"), std::vector<long long>{5});
    EXPECT_TRUE(dialogs().empty());
}

KF_DATA_BACKENDS(FieldCountersTest);

}  // namespace
}  // namespace toolbox::testing
