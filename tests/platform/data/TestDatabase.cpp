#include "TestDatabase.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <random>

#include "platform/Error.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

namespace data::testing {

namespace {

constexpr const char* kPostgresVariable = "KF_TEST_POSTGRES_ODBC";

// Unique within the run and across test processes that ctest runs side by side.
std::string uniqueSuffix() {
    static std::atomic<int> counter{0};
    std::random_device random;
    return std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(random() % 100000);
}

}  // namespace

std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::SQLite ? "SQLite" : "PostgreSQL");
}

TestDatabase::TestDatabase(Backend backend) : backend_(backend) {
    if (backend == Backend::SQLite) {
        folder_.emplace();
        // A short busy time-out: a test that meets a lock has a fault, and should fail now rather than in minutes.
        connectionString_ =
            u"Driver=SQLite3;Database=" + platform::fromUtf8((folder_->path() / "test.db").string()) + u";Timeout=2000";
        return;
    }

    const char* server = std::getenv(kPostgresVariable);
    if (server == nullptr || *server == '\0') {
        unavailable_ = std::string("PostgreSQL tests need a server: set ") + kPostgresVariable +
                       " to its ODBC connection string, for example with\n  export " + kPostgresVariable +
                       "=$(tools/postgres/start-test-server.sh)";
        return;
    }
    serverString_ = platform::fromUtf8(server);
    schema_ = platform::fromUtf8("kf_test_" + uniqueSuffix());
    try {
        execute(u"CREATE SCHEMA " + schema_);
    } catch (const platform::Error& error) {
        unavailable_ = std::string("PostgreSQL test server unreachable through ") + kPostgresVariable + " (" + server +
                       "): " + platform::toUtf8(error.message());
        schema_.clear();
        return;
    }
    UString separator = serverString_.ends_with(u";") ? u"" : u";";
    connectionString_ = serverString_ + separator + u"ConnSettings={SET search_path TO " + schema_ + u"}";
}

TestDatabase::~TestDatabase() {
    if (!schema_.empty()) {
        try {
            execute(u"DROP SCHEMA " + schema_ + u" CASCADE");
        } catch (const platform::Error& error) {
            ADD_FAILURE() << "could not drop the test schema: " << platform::toUtf8(error.message());
        }
    }
}

void TestDatabase::execute(const UString& sql) const {
    Connection connection;
    // Until the test's own schema exists, PostgreSQL statements go to the server's default one.
    connection.setConnectionString(connectionString_.empty() ? serverString_ : connectionString_);
    connection.open();
    Query query;
    query.setConnection(&connection);
    query.SQL.Add(sql);
    query.ExecSQL();
}

UString TestDatabase::scalar(const UString& sql) const {
    Connection connection;
    connection.setConnectionString(connectionString_);
    connection.open();
    Query query;
    query.setConnection(&connection);
    query.setLockType(LockType::ReadOnly);
    query.SQL.Add(sql);
    query.Open();
    if (query.RecordCount() == 0) return u"<no row>";
    return query.Fields(0).IsNull() ? u"<null>" : query.Fields(0).AsString();
}

void DataTest::SetUp() {
    database.emplace(GetParam());
    if (!database->unavailable().empty()) {
        const std::string reason = database->unavailable();
        database.reset();
        GTEST_SKIP() << reason;
    }
}

}  // namespace data::testing
