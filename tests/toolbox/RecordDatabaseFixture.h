// A record database holding FIELDCOUNTERS on each backend (a SQLite file, a schema on the PostgreSQL test server),
// with the in-memory platform: its message loop is the one the toolbox waits on, and its headless dialogs record
// every box the toolbox shows (an unexpected one fails the test).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/memory/MemoryPlatform.h"
#include "tests/platform/data/TestDatabase.h"

namespace toolbox::testing {

using data::testing::Backend;
using platform::UString;

class RecordDatabaseTest : public data::testing::DataTest {
protected:
    void SetUp() override;
    // Closes what the test connected and frees the application's forms before the database goes: PostgreSQL
    // cannot drop a schema while a connection's open transaction still holds a lock in it.
    void TearDown() override;

public:
    // The test database for the connections under test. SQLite keeps a write-ahead log, so that a client whose
    // transaction has read the table does not block another client's commit (a second client here runs on the
    // same thread, inside the first one's attempt); PostgreSQL never blocks a writer for a reader.
    UString connectionString() const;
    // Opens `connection` on the test database; TearDown closes it unless it was forgotten (a connection that goes
    // before the test ends closes itself).
    void connect(data::Connection& connection);
    void forget(data::Connection& connection) { std::erase(connections_, &connection); }

    // Adds a committed row.
    void insertCounter(const UString& table, const UString& field, long long counter);
    // COUNTER of every row of the pair in ascending order, read on a connection of its own (committed values only).
    std::vector<long long> countersOf(const UString& table, const UString& field);

    const std::vector<ui::RecordedDialog>& dialogs() const { return memory.widgetset.dialogs(); }
    std::uint64_t now() { return memory.widgetset.nowMs(); }

    platform::MemoryPlatform memory;

private:
    std::vector<data::Connection*> connections_;
};

// A client of the record database as the floater holds one for its counters: a connection and a query on it with
// the SQL of the floater's counter queries.
struct CounterClient {
    explicit CounterClient(RecordDatabaseTest& test);
    ~CounterClient() { test.forget(lopnrDatabase); }
    CounterClient(const CounterClient&) = delete;
    CounterClient& operator=(const CounterClient&) = delete;

    RecordDatabaseTest& test;
    data::Connection lopnrDatabase;
    data::Query lopnrQuery;
};

}  // namespace toolbox::testing
