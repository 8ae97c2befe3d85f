#include "tests/toolbox/RecordDatabaseFixture.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "toolbox/FieldCounterQueries.h"
#include "toolbox/SharedObjects.h"

namespace toolbox::testing {

void RecordDatabaseTest::SetUp() {
    DataTest::SetUp();
    if (IsSkipped()) return;
    db().execute(u"CREATE TABLE FIELDCOUNTERS (TABLENAME VARCHAR(40), FIELDNAME VARCHAR(40), COUNTER INTEGER)");
}

void RecordDatabaseTest::TearDown() {
    setMVToolboxQuery(nullptr);
    for (data::Connection* connection : connections_) connection->close();
    connections_.clear();
    ui::application().destroyForms();
    DataTest::TearDown();
}

UString RecordDatabaseTest::connectionString() const {
    UString connection = database->connectionString();
    if (GetParam() != Backend::SQLite) return connection;
    // The driver takes the first of repeated keys, so the test database's own busy time-out goes. A client that
    // meets another's lock here is a client whose write must fail at once (its read is older than the other's
    // commit); waiting would only make the test slow.
    const std::size_t timeout = connection.find(u";Timeout=");
    if (timeout != UString::npos) connection.erase(timeout, connection.find(u';', timeout + 1) - timeout);
    return connection + u";JournalMode=WAL;Timeout=1";
}

void RecordDatabaseTest::connect(data::Connection& connection) {
    connections_.push_back(&connection);
    connection.setConnectionString(connectionString());
    connection.open();
}

void RecordDatabaseTest::insertCounter(const UString& table, const UString& field, long long counter) {
    data::Connection connection;
    connection.setConnectionString(connectionString());
    connection.open();
    data::Query insert;
    insert.setConnection(&connection);
    insert.SQL.Add(u"INSERT INTO FIELDCOUNTERS (TABLENAME, FIELDNAME, COUNTER) VALUES (:t, :f, :c)");
    insert.ParamByName(u"t").SetAsString(table);
    insert.ParamByName(u"f").SetAsString(field);
    insert.ParamByName(u"c").SetAsInteger(counter);
    insert.ExecSQL();
}

std::vector<long long> RecordDatabaseTest::countersOf(const UString& table, const UString& field) {
    data::Connection connection;
    connection.setConnectionString(connectionString());
    connection.open();
    data::Query read;
    read.setConnection(&connection);
    read.setLockType(data::LockType::ReadOnly);
    read.SQL.Add(u"SELECT COUNTER FROM FIELDCOUNTERS WHERE TABLENAME = :t AND FIELDNAME = :f");
    read.ParamByName(u"t").SetAsString(table);
    read.ParamByName(u"f").SetAsString(field);
    read.Open();
    std::vector<long long> counters;
    for (read.First(); !read.Eof(); read.Next()) counters.push_back(read.Fields(0).AsLargeInt());
    std::sort(counters.begin(), counters.end());
    return counters;
}

CounterClient::CounterClient(RecordDatabaseTest& test) : test(test) {
    test.connect(lopnrDatabase);
    lopnrQuery.setConnection(&lopnrDatabase);
    prepareFieldCounterQuery(lopnrQuery);
}

}  // namespace toolbox::testing
