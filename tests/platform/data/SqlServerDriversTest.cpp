// Which installed ODBC driver a DataProvider file's SQL Server provider gets.
#include <gtest/gtest.h>

#include "platform/data/SqlServerDrivers.h"

namespace data {
namespace {

using enum SqlServerDriver;

TEST(SqlServerDriversTest, TheProviderIsReadFromItsNameWithoutVersionSuffixOrLetterCase) {
    struct Case {
        const char16_t* provider;
        std::optional<SqlServerProvider> read;
    };
    const Case cases[] = {
        {u"SQLOLEDB.1", SqlServerProvider::OleDb},
        {u"sqloledb", SqlServerProvider::OleDb},
        {u"SQLNCLI11.1", SqlServerProvider::NativeClient},
        {u"SQLNCLI10", SqlServerProvider::NativeClient},
        {u"SQLNCLI", SqlServerProvider::NativeClient},
        {u"MSOLEDBSQL.1", SqlServerProvider::OleDbDriver18},
        {u"MSOLEDBSQL", SqlServerProvider::OleDbDriver18},
        {u"MSOLEDBSQL19.1", SqlServerProvider::OleDbDriver19},
        {u"msoledbsql19", SqlServerProvider::OleDbDriver19},
        {u"MSOLEDBSQL20", SqlServerProvider::OleDbDriver19},
        {u"MSDASQL.1", std::nullopt},
        {u"Microsoft.Jet.OLEDB.4.0", std::nullopt},
        {u"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sqlServerProvider(c.provider), c.read) << platform::toUtf8(c.provider);
    }
}

TEST(SqlServerDriversTest, EachProviderTakesTheFirstInstalledDriverOfItsPreference) {
    const UString v18 = u"ODBC Driver 18 for SQL Server";
    const UString v17 = u"ODBC Driver 17 for SQL Server";
    const UString v13 = u"ODBC Driver 13 for SQL Server";
    const UString snac = u"SQL Server Native Client 11.0";
    const UString legacy = u"SQL Server";
    struct Case {
        const char* what;
        SqlServerProvider provider;
        std::vector<UString> installed;
        SqlServerDriver oldest;
        std::optional<SqlServerDriver> chosen;
    };
    const Case cases[] = {
        {"MSOLEDBSQL: the newest", SqlServerProvider::OleDbDriver18, {legacy, v17, v18, snac}, Legacy, Odbc18},
        {"MSOLEDBSQL19: the newest", SqlServerProvider::OleDbDriver19, {v13, v17}, Legacy, Odbc17},
        {"SQLOLEDB: 17 before 18", SqlServerProvider::OleDb, {v18, v17, legacy}, Legacy, Odbc17},
        {"SQLNCLI: 17 before 18", SqlServerProvider::NativeClient, {v17, v18}, Legacy, Odbc17},
        {"SQLOLEDB: 18 when 17 is missing", SqlServerProvider::OleDb, {legacy, v18, v13}, Legacy, Odbc18},
        {"then 13", SqlServerProvider::OleDb, {legacy, snac, v13}, Legacy, Odbc13},
        {"then Native Client", SqlServerProvider::NativeClient, {legacy, snac}, Legacy, NativeClient11},
        {"then the driver of Windows", SqlServerProvider::OleDbDriver18, {legacy}, Legacy, Legacy},
        // What the file asks for rules out older drivers, whatever the provider prefers.
        {"strict encryption on a SQLOLEDB file", SqlServerProvider::OleDb, {v17, v18}, Odbc18, Odbc18},
        {"encryption without a driver for it", SqlServerProvider::OleDb, {legacy}, NativeClient11, std::nullopt},
        // The driver manager's names, in another letter case or with blanks around them, are the same drivers.
        {"names as listed", SqlServerProvider::OleDb, {u" odbc driver 17 for sql server "}, Legacy, Odbc17},
        // Other drivers are no SQL Server drivers, and a driver whose name only begins the same is another.
        {"none of ours",
         SqlServerProvider::OleDb,
         {u"SQLite3", u"PostgreSQL Unicode", u"SQL Server Native"},
         Legacy,
         std::nullopt},
        {"nothing installed", SqlServerProvider::OleDbDriver19, {}, Legacy, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseSqlServerDriver(c.provider, c.installed, c.oldest), c.chosen) << c.what;
    }
}

}  // namespace
}  // namespace data
