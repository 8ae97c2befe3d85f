#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/toolbox/RecordDatabaseFixture.h"
#include "toolbox/CounterAllocation.h"

namespace toolbox::testing {
namespace {

// One floater allocating patient numbers on its counter connection.
class CounterAllocationTest : public RecordDatabaseTest {
protected:
    int allocate(AllocationOptions options = {}) {
        options.failedAttempts = &failedAttempts;
        return increaseCounterField(client->lopnrQuery, u"Kunder", u"patientnr", options);
    }
    std::vector<long long> patientCounters() { return countersOf(u"Kunder", u"patientnr"); }

    void SetUp() override {
        RecordDatabaseTest::SetUp();
        if (!IsSkipped()) client.emplace(*this);
    }
    void TearDown() override {
        client.reset();
        RecordDatabaseTest::TearDown();
    }

    std::optional<CounterClient> client;
    int failedAttempts = 0;
};

TEST_P(CounterAllocationTest, FirstAllocationCreatesTheRowHoldingOne) {
    EXPECT_EQ(allocate(), 1);
    EXPECT_EQ(patientCounters(), std::vector<long long>{1});
    EXPECT_EQ(allocate(), 2);
    EXPECT_EQ(allocate(), 3);
    EXPECT_EQ(patientCounters(), std::vector<long long>{3});
    EXPECT_EQ(failedAttempts, 0);
    EXPECT_EQ(now(), 0u) << "a successful allocation does not wait";
    EXPECT_FALSE(client->lopnrDatabase.InTransaction());
    EXPECT_TRUE(dialogs().empty());
}

TEST_P(CounterAllocationTest, NextNumberFollowsTheStoredOneAndIsCommitted) {
    insertCounter(u"Kunder", u"patientnr", 41);
    insertCounter(u"Brev", u"brevnr", 7);
    EXPECT_EQ(allocate(), 42);
    // countersOf reads on a connection of its own: the number is committed before it is handed out.
    EXPECT_EQ(patientCounters(), std::vector<long long>{42});
    EXPECT_EQ(countersOf(u"Brev", u"brevnr"), std::vector<long long>{7}) << "another pair must not change";
    EXPECT_TRUE(dialogs().empty());
}

TEST_P(CounterAllocationTest, DuplicatedPairGivesANumberAboveAllOfItsRowsAndWritesItToEach) {
    struct Case {
        std::vector<long long> rows;
        int expected;
    };
    const Case cases[] = {
        {{4, 4}, 5},
        {{9, 5}, 10},
        {{3, 12, 7}, 13},
    };
    for (const Case& c : cases) {
        db().execute(u"DELETE FROM FIELDCOUNTERS");
        for (long long counter : c.rows) insertCounter(u"Kunder", u"patientnr", counter);
        EXPECT_EQ(allocate(), c.expected);
        EXPECT_EQ(patientCounters(), std::vector<long long>(c.rows.size(), c.expected));
        EXPECT_EQ(allocate(), c.expected + 1) << "the rows agree from then on";
    }
    EXPECT_EQ(failedAttempts, 0);
    EXPECT_TRUE(dialogs().empty());
}

TEST_P(CounterAllocationTest, NullCounterCountsAsZero) {
    db().execute(u"INSERT INTO FIELDCOUNTERS (TABLENAME, FIELDNAME, COUNTER) VALUES ('Kunder', 'patientnr', NULL)");
    EXPECT_EQ(allocate(), 1);
    db().execute(u"INSERT INTO FIELDCOUNTERS (TABLENAME, FIELDNAME, COUNTER) VALUES ('Kunder', 'patientnr', NULL)");
    EXPECT_EQ(allocate(), 2);
    EXPECT_EQ(patientCounters(), (std::vector<long long>{2, 2}));
}

TEST_P(CounterAllocationTest, WithoutAConnectionThreeAttemptsHalfASecondApartThenMinusOneSilently) {
    client->lopnrDatabase.close();
    std::vector<std::uint64_t> waitsStartedAt;
    AllocationOptions options;
    options.wait = [&](int ms) {
        waitsStartedAt.push_back(now());
        pauseBetweenAttempts(ms);
    };
    EXPECT_EQ(allocate(options), -1);
    EXPECT_EQ(failedAttempts, 3);
    EXPECT_EQ(waitsStartedAt, (std::vector<std::uint64_t>{0, 500, 1000}));
    EXPECT_EQ(now(), 1500u) << "the waits pass on the application's clock";
    EXPECT_TRUE(dialogs().empty());
}

TEST_P(CounterAllocationTest, HighestNumberIsNotWrappedRound) {
    insertCounter(u"Kunder", u"patientnr", std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(allocate(), -1);
    EXPECT_EQ(patientCounters(), std::vector<long long>{std::numeric_limits<std::int32_t>::max()});
    EXPECT_EQ(failedAttempts, 3);
    EXPECT_TRUE(dialogs().empty());
}

KF_DATA_BACKENDS(CounterAllocationTest);

}  // namespace
}  // namespace toolbox::testing
