// Several floaters allocating from the same FIELDCOUNTERS pair at the same time, each on its own connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <thread>

#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"
#include "tests/toolbox/RecordDatabaseFixture.h"
#include "toolbox/CounterAllocation.h"

namespace toolbox::testing {
namespace {

// Two clients on one thread: the second one's allocation runs inside the first one's attempt, between its read
// and its write, which is the moment two workstations collide.
class CounterConflictTest : public RecordDatabaseTest {
protected:
    void SetUp() override {
        RecordDatabaseTest::SetUp();
        if (IsSkipped()) return;
        mine.emplace(*this);
        theirs.emplace(*this);
    }
    void TearDown() override {
        mine.reset();
        theirs.reset();
        RecordDatabaseTest::TearDown();
    }

    int allocate(CounterClient& client, AllocationOptions options = {}) {
        return increaseCounterField(client.lopnrQuery, u"Kunder", u"patientnr", options);
    }
    // Our allocation, with theirs run in the gap of our first `conflicts` attempts.
    int allocateAgainst(int conflicts, std::vector<int>& theirNumbers) {
        AllocationOptions options;
        options.failedAttempts = &failedAttempts;
        options.afterRead = [&] {
            if (static_cast<int>(theirNumbers.size()) < conflicts) theirNumbers.push_back(allocate(*theirs));
        };
        return allocate(*mine, options);
    }

    std::optional<CounterClient> mine;
    std::optional<CounterClient> theirs;
    int failedAttempts = 0;
};

TEST_P(CounterConflictTest, WriteAfterAnotherClientsWriteFailsAndTheRetryTakesTheNextNumber) {
    insertCounter(u"Kunder", u"patientnr", 41);
    std::vector<int> theirNumbers;
    EXPECT_EQ(allocateAgainst(1, theirNumbers), 43);
    EXPECT_EQ(theirNumbers, std::vector<int>{42});
    EXPECT_EQ(failedAttempts, 1);
    EXPECT_EQ(now(), 500u) << "the retry waits half a second on the application's clock";
    EXPECT_EQ(countersOf(u"Kunder", u"patientnr"), std::vector<long long>{43});
    EXPECT_TRUE(dialogs().empty());
}

// The pause before the retry lets nothing run: a tracking pass, a hand-over or a click handled there would start
// another import in the middle of the one that asked for the number. A timer that falls due in the pause ticks
// once the allocation is over and the message loop runs again.
TEST_P(CounterConflictTest, NoTimerRunsInThePauseBeforeTheRetry) {
    insertCounter(u"Kunder", u"patientnr", 41);
    std::vector<std::string> events;
    ui::Timer tracking(nullptr, u"Timer3", 200);
    tracking.onTimer = [&](platform::Component&) {
        tracking.setEnabled(false);
        events.push_back("tick@" + std::to_string(now()));
    };
    std::vector<int> theirNumbers;
    EXPECT_EQ(allocateAgainst(1, theirNumbers), 43);
    events.push_back("allocated@" + std::to_string(now()));
    EXPECT_EQ(theirNumbers, std::vector<int>{42});
    EXPECT_EQ(failedAttempts, 1);

    ui::application().processMessages();
    EXPECT_EQ(events, (std::vector<std::string>{"allocated@500", "tick@500"}));
    EXPECT_EQ(countersOf(u"Kunder", u"patientnr"), std::vector<long long>{43});
}

TEST_P(CounterConflictTest, ClientsCreatingThePairAtOnceGetDistinctNumbers) {
    // Nothing stops both clients from adding a row holding 1; only one of them may hand 1 out.
    std::vector<int> theirNumbers;
    EXPECT_EQ(allocateAgainst(1, theirNumbers), 2);
    EXPECT_EQ(theirNumbers, std::vector<int>{1});
    EXPECT_EQ(failedAttempts, 1);
    const std::vector<long long> rows = countersOf(u"Kunder", u"patientnr");
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](long long c) { return c == 2; }));
    EXPECT_EQ(allocate(*theirs), 3);
}

TEST_P(CounterConflictTest, ConflictOnADuplicatedPairIsCaughtAsWell) {
    insertCounter(u"Kunder", u"patientnr", 4);
    insertCounter(u"Kunder", u"patientnr", 4);
    std::vector<int> theirNumbers;
    EXPECT_EQ(allocateAgainst(1, theirNumbers), 6);
    EXPECT_EQ(theirNumbers, std::vector<int>{5});
    EXPECT_EQ(failedAttempts, 1);
    EXPECT_EQ(countersOf(u"Kunder", u"patientnr"), (std::vector<long long>{6, 6}));
}

TEST_P(CounterConflictTest, ConflictInEveryAttemptGivesMinusOneAndConsumesNothing) {
    insertCounter(u"Kunder", u"patientnr", 41);
    std::vector<int> theirNumbers;
    EXPECT_EQ(allocateAgainst(3, theirNumbers), -1);
    EXPECT_EQ(theirNumbers, (std::vector<int>{42, 43, 44}));
    EXPECT_EQ(failedAttempts, 3);
    EXPECT_EQ(countersOf(u"Kunder", u"patientnr"), std::vector<long long>{44});
    EXPECT_TRUE(dialogs().empty());
}

KF_DATA_BACKENDS(CounterConflictTest);

// Clients on threads of their own, each with its own connection, as workstations allocate: every number is handed
// out once. SQLite lets one writer at a time into a file and makes the others wait on its busy time-out, which
// says nothing about the allocation; the server is where clients really run side by side.
class CounterThreadsTest : public RecordDatabaseTest {
protected:
    static constexpr int kClients = 2;
    static constexpr int kNumbersEach = 25;

    // Each client allocates until it holds kNumbersEach numbers; an allocation that gives up (-1) is tried again,
    // as a user would. Retries follow at once: these threads have no message loop, and tests do not sleep.
    std::vector<int> allocateOnThreads() {
        std::vector<std::unique_ptr<CounterClient>> clients;
        for (int i = 0; i < kClients; ++i) clients.push_back(std::make_unique<CounterClient>(*this));
        std::vector<std::vector<int>> numbers(kClients);
        std::vector<std::thread> threads;
        for (int i = 0; i < kClients; ++i) {
            threads.emplace_back([&, i] {
                AllocationOptions options;
                options.wait = [](int) {};
                for (int calls = 0;
                     calls < 50 * kNumbersEach && numbers[i].size() < static_cast<std::size_t>(kNumbersEach); ++calls) {
                    const int number = increaseCounterField(clients[i]->lopnrQuery, u"Kunder", u"patientnr", options);
                    if (number != -1) numbers[i].push_back(number);
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        std::vector<int> all;
        for (const std::vector<int>& some : numbers) {
            EXPECT_EQ(some.size(), static_cast<std::size_t>(kNumbersEach)) << "a client kept failing";
            all.insert(all.end(), some.begin(), some.end());
        }
        std::sort(all.begin(), all.end());
        return all;
    }
};

TEST_P(CounterThreadsTest, ClientsOnThreadsGetEveryNumberOnce) {
    insertCounter(u"Kunder", u"patientnr", 0);
    const std::vector<int> numbers = allocateOnThreads();
    std::vector<int> expected(kClients * kNumbersEach);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(numbers, expected) << "numbers must be distinct, and a failed attempt must not consume one";
    EXPECT_EQ(countersOf(u"Kunder", u"patientnr"), std::vector<long long>{kClients * kNumbersEach});
}

TEST_P(CounterThreadsTest, ClientsOnThreadsCreatingThePairGetDistinctNumbers) {
    const std::vector<int> numbers = allocateOnThreads();
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size()) << "a number was handed out twice";
    const std::vector<long long> rows = countersOf(u"Kunder", u"patientnr");
    ASSERT_FALSE(rows.empty());
    ASSERT_FALSE(numbers.empty());
    EXPECT_GE(rows.back(), numbers.back()) << "the table must not fall behind what was handed out";
}

INSTANTIATE_TEST_SUITE_P(Databases, CounterThreadsTest, ::testing::Values(Backend::PostgreSQL),
                         data::testing::backendName);

}  // namespace
}  // namespace toolbox::testing
