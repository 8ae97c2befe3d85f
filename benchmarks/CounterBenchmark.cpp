// How fast patient numbers come out of one FIELDCOUNTERS pair when 1, 2 or 4 clients allocate at the same time,
// each on its own connection and thread as workstations would, on the PostgreSQL test server; and whether any number
// was handed out twice.
//
//   export KF_TEST_POSTGRES_ODBC=$(tools/postgres/start-test-server.sh)
//   build/counter_benchmark
//
// Counters: numbers/s (all clients together), retries (failed attempts, each followed by the half-second pause,
// waited here in real time as the program's message loop would), gave_up (allocations that returned -1) and
// duplicates (numbers handed out more than once; the run fails when there is one). Next to it, with the same
// clients and counters, its baseline: a bare read-modify-write of the row, retried at once on a conflict.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Error.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "tests/platform/data/TestDatabase.h"
#include "toolbox/CounterAllocation.h"

namespace {

using data::testing::Backend;
using data::testing::TestDatabase;

TestDatabase* database = nullptr;

// What the clients of one run share: every number handed out.
struct Handed {
    std::mutex mutex;
    std::vector<int> numbers;
};
Handed handed;

void waitInRealTime(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The first client starts every run from a pair that holds 0; the others wait for it where the timed loop begins.
void resetPair() {
    database->execute(u"DELETE FROM FIELDCOUNTERS");
    database->execute(u"INSERT INTO FIELDCOUNTERS (TABLENAME, FIELDNAME, COUNTER) VALUES ('Kunder', 'patientnr', 0)");
    handed.numbers.clear();
}

// Numbers handed out more than once, and whether the table holds the highest of them.
void checkHandedNumbers(benchmark::State& state) {
    std::vector<int>& numbers = handed.numbers;
    std::sort(numbers.begin(), numbers.end());
    const auto duplicates = numbers.size() - static_cast<std::size_t>(std::distance(
                                                 numbers.begin(), std::unique(numbers.begin(), numbers.end())));
    state.counters["duplicates"] = static_cast<double>(duplicates);
    const platform::UString stored =
        database->scalar(u"SELECT MAX(COUNTER) FROM FIELDCOUNTERS WHERE TABLENAME = 'Kunder'");
    if (duplicates > 0) {
        state.SkipWithError("a number was handed out twice");
    } else if (!numbers.empty() && stored != platform::intToText(numbers.back())) {
        state.SkipWithError("the table does not hold the highest number handed out");
    }
}

void BM_increaseCounterField(benchmark::State& state) {
    data::Connection lopnrDatabase;
    data::Query lopnrQuery;
    lopnrDatabase.setConnectionString(database->connectionString());
    lopnrDatabase.open();
    lopnrQuery.setConnection(&lopnrDatabase);
    toolbox::prepareFieldCounterQuery(lopnrQuery);
    if (state.thread_index() == 0) resetPair();

    int retries = 0;
    long long numbers = 0;
    long long gaveUp = 0;
    toolbox::AllocationOptions options;
    options.wait = waitInRealTime;
    options.failedAttempts = &retries;
    for (auto _ : state) {
        const int number = toolbox::increaseCounterField(lopnrQuery, u"Kunder", u"patientnr", options);
        if (number == -1) {
            ++gaveUp;
            continue;
        }
        ++numbers;
        const std::lock_guard lock(handed.mutex);
        handed.numbers.push_back(number);
    }
    state.counters["numbers/s"] = benchmark::Counter(static_cast<double>(numbers), benchmark::Counter::kIsRate);
    state.counters["retries"] = static_cast<double>(retries);
    state.counters["gave_up"] = static_cast<double>(gaveUp);
    if (state.thread_index() == 0) checkHandedNumbers(state);
}

BENCHMARK(BM_increaseCounterField)->Threads(1)->Threads(2)->Threads(4)->UseRealTime()->MinTime(5.0);

// The allocation's baseline: the least a client must do to take the next number safely, a bare read-modify-write of
// the row through the data layer. In one transaction it reads COUNTER and writes it back plus one only where it
// still holds what was read; when another client got there first the write changes no row, and the client rolls
// back and tries again at once. No retry limit, no pause, no check of the pair's rows, no editing of the row.
void BM_bareReadModifyWrite(benchmark::State& state) {
    data::Connection connection;
    connection.setConnectionString(database->connectionString());
    connection.open();
    data::Query read;
    read.setConnection(&connection);
    read.setLockType(data::LockType::ReadOnly);
    read.SQL.SetText(u"SELECT COUNTER FROM FIELDCOUNTERS WHERE TABLENAME = 'Kunder' AND FIELDNAME = 'patientnr'");
    data::Query write;
    write.setConnection(&connection);
    write.SQL.SetText(
        u"UPDATE FIELDCOUNTERS SET COUNTER =:next WHERE TABLENAME = 'Kunder' AND FIELDNAME = 'patientnr' AND COUNTER "
        u"=:read");
    if (state.thread_index() == 0) resetPair();

    int conflicts = 0;
    long long numbers = 0;
    for (auto _ : state) {
        for (;;) {
            connection.BeginTrans();
            try {
                read.Close();
                read.Open();
                const long long counter = read.FieldByName(u"COUNTER").AsLargeInt();
                write.ParamByName(u"read").SetAsInteger(counter);
                write.ParamByName(u"next").SetAsInteger(counter + 1);
                if (write.ExecSQL() == 1) {
                    connection.CommitTrans();
                    ++numbers;
                    const std::lock_guard lock(handed.mutex);
                    handed.numbers.push_back(static_cast<int>(counter + 1));
                    break;
                }
            } catch (const platform::Error&) {
                // A write that lost to another client's on a server that refuses it instead: the same conflict.
            }
            connection.RollbackTrans();
            ++conflicts;
        }
    }
    state.counters["numbers/s"] = benchmark::Counter(static_cast<double>(numbers), benchmark::Counter::kIsRate);
    state.counters["retries"] = static_cast<double>(conflicts);
    if (state.thread_index() == 0) checkHandedNumbers(state);
}

BENCHMARK(BM_bareReadModifyWrite)->Threads(1)->Threads(2)->Threads(4)->UseRealTime()->MinTime(5.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TestDatabase server(Backend::PostgreSQL);
    if (!server.unavailable().empty()) {
        std::cerr << "counter_benchmark: " << server.unavailable() << "\n";
        return 1;
    }
    try {
        server.execute(u"CREATE TABLE FIELDCOUNTERS (TABLENAME VARCHAR(40), FIELDNAME VARCHAR(40), COUNTER INTEGER)");
    } catch (const platform::Error& error) {
        std::cerr << "counter_benchmark: " << error.what() << "\n";
        return 1;
    }
    database = &server;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
