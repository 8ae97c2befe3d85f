// A database of its own for each data-layer test, on either backend the layer is tested against:
//  - SQLite: a new file in a new temporary folder, through the SQLite ODBC driver;
//  - PostgreSQL: a new schema on the server named by KF_TEST_POSTGRES_ODBC (an ODBC connection string, as
//    tools/postgres/start-test-server.sh prints it), dropped again afterwards. Without that variable, or with the
//    server unreachable, the test is skipped with a message that says how to run it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/Text.h"
#include "tests/support/TemporaryFolder.h"

namespace data::testing {

using platform::UString;

enum class Backend { SQLite, PostgreSQL };

std::string backendName(const ::testing::TestParamInfo<Backend>& info);
void PrintTo(Backend backend, std::ostream* out);  // names the backend in test output

class TestDatabase {
public:
    explicit TestDatabase(Backend backend);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Why the backend cannot be used here; empty when it can.
    const std::string& unavailable() const { return unavailable_; }

    Backend backend() const { return backend_; }
    // A connection string to this test's database alone.
    const UString& connectionString() const { return connectionString_; }
    // Runs statements on a connection of their own and commits them (table set-up, checks behind a query's back).
    void execute(const UString& sql) const;
    // The text of the first column of the first row of `sql`, read on a connection of its own ("<null>" for null).
    UString scalar(const UString& sql) const;

private:
    Backend backend_;
    std::string unavailable_;
    UString connectionString_;
    std::optional<support::TemporaryFolder> folder_;  // SQLite
    UString serverString_;                            // PostgreSQL: the server's own string
    UString schema_;                                  // PostgreSQL: this test's schema
};

// The fixture of the tests that run on both backends: a fresh database, skipped loudly when unavailable.
class DataTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override { database.reset(); }

    TestDatabase& db() { return *database; }

    std::optional<TestDatabase> database;
};

// Names the two instantiations of a suite that derives from DataTest.
#define KF_DATA_BACKENDS(suite)                                                                                      \
    INSTANTIATE_TEST_SUITE_P(                                                                                        \
        Databases, suite, ::testing::Values(::data::testing::Backend::SQLite, ::data::testing::Backend::PostgreSQL), \
        ::data::testing::backendName)

}  // namespace data::testing
