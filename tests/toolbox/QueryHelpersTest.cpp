#include <gtest/gtest.h>

#include "platform/Error.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "tests/toolbox/RecordDatabaseFixture.h"
#include "toolbox/QueryHelpers.h"
#include "toolbox/SharedObjects.h"

namespace toolbox::testing {
namespace {

// A form of the program with its record connection, the toolbox query and two queries of its own, and a second
// connection with a query.
class RecordForm : public ui::Form {
public:
    RecordForm() : Form(nullptr, u"KalvexFloaterFrm", u"TKalvexFloaterFrm") {
        for (data::Query* query : {&QKUNDER, &QBREV, &MVToolboxQuery}) query->setConnection(&Database1);
        QT4.setConnection(&T4Database);
        for (data::Query* query : {&QKUNDER, &QBREV, &QT4}) query->SQL.Add(u"SELECT * FROM FIELDCOUNTERS");
    }
    data::Connection Database1{this, u"Database1"};
    data::Connection T4Database{this, u"T4Database"};
    data::Query QKUNDER{this, u"QKUNDER"};
    data::Query QBREV{this, u"QBREV"};
    data::Query QT4{this, u"QT4"};
    data::Query MVToolboxQuery{this, u"MVToolboxQuery"};
};

class QueryHelpersTest : public RecordDatabaseTest {
protected:
    void SetUp() override {
        RecordDatabaseTest::SetUp();
        if (IsSkipped()) return;
        form = &ui::application().createForm<RecordForm>();
        connect(form->Database1);
        connect(form->T4Database);
        setMVToolboxQuery(&form->MVToolboxQuery);
        insertCounter(u"DATABASE", u"VERSION", 7);
    }

    // A row the record connection has written in its open transaction and not committed.
    void writeUncommitted(data::Connection& connection) {
        if (!connection.InTransaction()) connection.BeginTrans();
        data::Query insert;
        insert.setConnection(&connection);
        insert.SQL.Add(u"INSERT INTO FIELDCOUNTERS (TABLENAME, FIELDNAME, COUNTER) VALUES ('Kunder', 'patientnr', 5)");
        insert.ExecSQL();
    }
    // How many rows of the uncommitted pair the connection itself sees.
    int seenOnConnection(data::Connection& connection) {
        data::Query read;
        read.setConnection(&connection);
        read.SQL.Add(u"SELECT * FROM FIELDCOUNTERS WHERE TABLENAME = 'Kunder'");
        read.Open();
        return read.RecordCount();
    }

    RecordForm* form = nullptr;
};

TEST_P(QueryHelpersTest, OpensAReadOnlyOrEditableQueryOnTheRecordConnection) {
    std::unique_ptr<data::Query> readOnly = MVOpenQuery(u"SELECT * FROM FIELDCOUNTERS", false);
    ASSERT_NE(readOnly, nullptr);
    EXPECT_TRUE(readOnly->Active());
    EXPECT_EQ(readOnly->connection(), &form->Database1);
    EXPECT_EQ(readOnly->owner(), nullptr);
    EXPECT_EQ(readOnly->RecordCount(), 1);
    EXPECT_TRUE(form->Database1.InTransaction()) << "a transaction is begun for the caller and left open";
    EXPECT_THROW(readOnly->Edit(), platform::Error);

    std::unique_ptr<data::Query> editable =
        MVOpenQuery(u"SELECT * FROM FIELDCOUNTERS WHERE TABLENAME = 'DATABASE'", true);
    ASSERT_NE(editable, nullptr);
    editable->Edit();
    editable->FieldByName(u"COUNTER").SetAsInteger(8);
    editable->Post();
    // Committing is the caller's business.
    EXPECT_EQ(countersOf(u"DATABASE", u"VERSION"), std::vector<long long>{7});
    form->Database1.CommitTrans();
    EXPECT_EQ(countersOf(u"DATABASE", u"VERSION"), std::vector<long long>{8});
    EXPECT_TRUE(dialogs().empty());
}

TEST_P(QueryHelpersTest, OpeningKeepsTheTransactionAlreadyOpen) {
    writeUncommitted(form->Database1);
    std::unique_ptr<data::Query> query = MVOpenQuery(u"SELECT * FROM FIELDCOUNTERS WHERE TABLENAME = 'Kunder'", false);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->RecordCount(), 1) << "the query runs inside the caller's transaction";
    EXPECT_TRUE(form->Database1.InTransaction());
}

TEST_P(QueryHelpersTest, FailedQueryQuotesTheSqlAndReturnsNothingWithoutRollingBack) {
    writeUncommitted(form->Database1);
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    const UString sql = u"SELEC * FROM FIELDCOUNTERS";
    EXPECT_EQ(MVOpenQuery(sql, false), nullptr);
    ASSERT_EQ(dialogs().size(), 1u);
    const UString prefix = u"Det gick inte att utföra SQL-frågan: " + sql + u"!\r\r";
    EXPECT_TRUE(dialogs()[0].text.starts_with(prefix)) << platform::toUtf8(dialogs()[0].text);
    EXPECT_GT(dialogs()[0].text.size(), prefix.size()) << "the database's own message follows";
    EXPECT_TRUE(form->Database1.InTransaction()) << "the caller's transaction is not ended";
    // Whether the work done before a failed statement stays usable is the server's and its driver's business
    // (PostgreSQL's driver may abort the whole transaction, depending on its configuration). SQLite keeps it, so
    // there it shows that nothing was rolled back.
    if (GetParam() != Backend::SQLite) return;
    EXPECT_EQ(seenOnConnection(form->Database1), 1) << "its uncommitted work is still there";
    form->Database1.CommitTrans();
    EXPECT_EQ(countersOf(u"Kunder", u"patientnr"), std::vector<long long>{5});
}

TEST_P(QueryHelpersTest, RestartClosesAndCountsTheOpenQueriesOfTheConnectionAndDiscardsItsWork) {
    form->QKUNDER.Open();
    form->QBREV.Open();
    form->QT4.Open();
    writeUncommitted(form->Database1);
    // A query that no form owns is not the restart's to close.
    std::unique_ptr<data::Query> adHoc = MVOpenQuery(u"SELECT * FROM FIELDCOUNTERS", false);
    ASSERT_NE(adHoc, nullptr);

    EXPECT_EQ(MVRestartTransaction(form->Database1), 2);
    EXPECT_FALSE(form->QKUNDER.Active());
    EXPECT_FALSE(form->QBREV.Active());
    EXPECT_TRUE(form->QT4.Active()) << "another connection's query stays open";
    EXPECT_TRUE(adHoc->Active());
    EXPECT_TRUE(form->Database1.InTransaction()) << "a new transaction is begun";
    EXPECT_EQ(seenOnConnection(form->Database1), 0) << "the uncommitted row is rolled back";
    form->Database1.CommitTrans();
    EXPECT_TRUE(countersOf(u"Kunder", u"patientnr").empty());
    EXPECT_TRUE(dialogs().empty());
}

TEST_P(QueryHelpersTest, RestartReopensOnlyOpenQueriesCarryingTheMark) {
    form->QKUNDER.tag = 1;  // open and marked: closed, counted, opened again
    form->QKUNDER.Open();
    form->QBREV.tag = 1;  // closed and marked: loses the mark and stays closed
    writeUncommitted(form->Database1);

    EXPECT_EQ(MVRestartTransaction(form->Database1), 1);
    EXPECT_TRUE(form->QKUNDER.Active());
    EXPECT_EQ(form->QKUNDER.tag, 1);
    EXPECT_EQ(form->QKUNDER.RecordCount(), 1) << "reopened inside the new transaction, without the discarded row";
    EXPECT_FALSE(form->QBREV.Active());
    EXPECT_EQ(form->QBREV.tag, 0);
    EXPECT_TRUE(dialogs().empty());
}

TEST_P(QueryHelpersTest, FailedRestartIsReportedAndTheRestartGoesOn) {
    form->QKUNDER.Open();
    form->Database1.close();  // closes its queries too
    memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
    EXPECT_EQ(MVRestartTransaction(form->Database1), 0);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0].text,
              u"Det gick inte att starta om transaktionen!\r\rOperation is not allowed when the object is closed.");
    EXPECT_EQ(dialogs()[0].type, ui::DialogType::Information);
}

KF_DATA_BACKENDS(QueryHelpersTest);

}  // namespace
}  // namespace toolbox::testing
