// The ODBC drivers the driver manager lists (SQLDriversW), natively from unixODBC and under Wine through odbc32,
// which hands the call to the host's unixODBC; and the SQL Server driver choice fed with that real list.
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/data/OleDbConnectionString.h"
#include "platform/data/SqlServerDrivers.h"
#include "platform/data/odbc/InstalledDrivers.h"
#include "tests/platform/contract/ContractFixture.h"
#include "tests/support/ErrorOf.h"

namespace contract {
namespace {

// Where unixODBC keeps its list of drivers.
std::string odbcinstIni() {
    const char* folder = std::getenv("ODBCSYSINI");
    return (folder != nullptr && *folder != '\0' ? std::string(folder) : std::string("/etc")) + "/odbcinst.ini";
}

// The section names of an odbcinst.ini: one per driver, except "[ODBC]", the driver manager's own options.
std::vector<UString> driverSections(const std::string& ini) {
    std::vector<UString> names;
    std::istringstream lines(ini);
    for (std::string line; std::getline(lines, line);) {
        const UString text = platform::trimmed(platform::fromUtf8(line));
        if (text.size() < 2 || text.front() != u'[' || text.back() != u']') continue;
        const UString name = text.substr(1, text.size() - 2);
        if (!platform::sameText(name, u"ODBC")) names.push_back(name);
    }
    return names;
}

std::vector<UString> sorted(std::vector<UString> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ContractTest, TheDriverManagerListsTheDriversOfTheHostsOdbcinstIni) {
    const std::optional<std::string> ini = contract().readFile(contract().hostPath(odbcinstIni()));
    if (!ini) GTEST_SKIP() << "no " << odbcinstIni() << ": this computer's ODBC is not unixODBC's";
    const std::vector<UString> listed = data::odbc::installedDrivers();
    EXPECT_EQ(sorted(listed), sorted(driverSections(*ini)));
    // The drivers the project's database tests connect through are among them.
    EXPECT_NE(std::find(listed.begin(), listed.end(), u"SQLite3"), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), u"PostgreSQL Unicode"), listed.end());
}

TEST_F(ContractTest, WithoutASqlServerDriverInstalledTheChoiceSaysSoCleanly) {
    const std::vector<UString> listed = data::odbc::installedDrivers();
    using enum data::SqlServerDriver;
    for (const data::SqlServerDriver driver : {Odbc18, Odbc17, Odbc13, NativeClient11, Legacy}) {
        if (data::sqlServerDriverInstalled(driver, listed)) {
            GTEST_SKIP() << "this computer has " << platform::toUtf8(data::sqlServerDriverName(driver));
        }
    }
    using enum data::SqlServerProvider;
    for (const data::SqlServerProvider provider : {OleDb, NativeClient, OleDbDriver18, OleDbDriver19}) {
        EXPECT_EQ(data::chooseSqlServerDriver(provider, listed), std::nullopt);
    }
    const auto translate = [] {
        data::odbcConnectionRequest(
            u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=Tessel;"
            u"Data Source=KLINIK\\SQLEXPRESS",
            [] { return data::odbc::installedDrivers(); });
    };
    EXPECT_EQ(support::errorOf(translate),
              "No ODBC driver for SQL Server is installed. Looked for: ODBC Driver 17 for SQL Server, ODBC Driver 18 "
              "for SQL Server, ODBC Driver 13 for SQL Server, SQL Server Native Client 11.0, SQL Server.");
}

}  // namespace
}  // namespace contract
