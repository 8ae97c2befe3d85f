#include <gtest/gtest.h>

#include "ErrorText.h"
#include "platform/data/OleDbConnectionString.h"

namespace data {
namespace {

using testing::errorOf;

TEST(OleDbConnectionStringTest, MapsDataProviderStringsToOdbc) {
    struct Case {
        const char16_t* oleDb;
        const char16_t* odbc;
    };
    const Case cases[] = {
        // SQL Server providers, with and without their version suffixes.
        {u"Provider=SQLOLEDB.1;Password=zulk;Persist Security Info=True;User ID=kvaddo;Initial Catalog=TESSEL;"
         u"Data Source=SRV01",
         u"Driver={ODBC Driver 17 for SQL Server};Server=SRV01;Database=TESSEL;UID=kvaddo;PWD=zulk"},
        {u"Provider=SQLNCLI11.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=T4;"
         u"Data Source=SRV01\\SQLEXPRESS",
         u"Driver={ODBC Driver 17 for SQL Server};Server=SRV01\\SQLEXPRESS;Database=T4;Trusted_Connection=yes"},
        {u"Provider=MSOLEDBSQL19;Data Source=db;User ID=sa;Password=x",
         u"Driver={ODBC Driver 17 for SQL Server};Server=db;UID=sa;PWD=x"},
        {u"Provider=SQLNCLI;Data Source=db", u"Driver={ODBC Driver 17 for SQL Server};Server=db"},
        // Keys and SSPI without regard to case; quoted values; a key given twice takes its last value.
        {u"provider=sqloledb;DATA SOURCE = 'my server' ;integrated security=sspi;Initial Catalog=\"A;B\"",
         u"Driver={ODBC Driver 17 for SQL Server};Server=my server;Database={A;B};Trusted_Connection=yes"},
        {u"Provider=SQLOLEDB;user id=;password=;Data Source=s;User ID=kvaddo;Password=zulk",
         u"Driver={ODBC Driver 17 for SQL Server};Server=s;UID=kvaddo;PWD=zulk"},
        // A value that ODBC would read as syntax travels in braces, so it cannot add keys of its own.
        {u"Provider=SQLOLEDB;Data Source=s;User ID=u;Password=\"p;Trusted_Connection=yes\"",
         u"Driver={ODBC Driver 17 for SQL Server};Server=s;UID=u;PWD={p;Trusted_Connection=yes}"},
        {u"Provider=SQLOLEDB;Data Source=s;User ID=u;Password='it''s}{'",
         u"Driver={ODBC Driver 17 for SQL Server};Server=s;UID=u;PWD={it's}}{}"},
        // OLE DB over ODBC: the extended properties are the ODBC string, or the data source names a DSN.
        {u"Provider=MSDASQL.1;Persist Security Info=False;Extended "
         u"Properties=\"Driver=SQLite3;Database=C:\\data\\rec.db\"",
         u"Driver=SQLite3;Database=C:\\data\\rec.db"},
        {u"Provider=MSDASQL.1;Data Source=Tessel", u"DSN=Tessel"},
        {u"Provider=MSDASQL;Data Source=Tessel;User ID=kvaddo;Password=zulk", u"DSN=Tessel;UID=kvaddo;PWD=zulk"},
        {u"Provider=MSDASQL;Extended Properties='DSN=pg;UID=old;Port=5432;PWD={x;y}';User ID=new;Password=pw",
         u"DSN=pg;Port=5432;UID=new;PWD=pw"},
        {u"Provider=MSDASQL;Extended Properties='DSN=pg;UID=own;PWD=own'", u"DSN=pg;UID=own;PWD=own"},
        // No provider: ADO hands the string to ODBC as it is.
        {u"Driver=SQLite3;Database=/tmp/x.db", u"Driver=SQLite3;Database=/tmp/x.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.oleDb));
        EXPECT_EQ(odbcConnectionString(c.oleDb), c.odbc);
    }
}

TEST(OleDbConnectionStringTest, RefusesProvidersItCannotReach) {
    for (const char16_t* oleDb :
         {u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb", u"Provider=", u"Provider= ;Data Source=x"}) {
        SCOPED_TRACE(platform::toUtf8(oleDb));
        EXPECT_EQ(errorOf([&] { odbcConnectionString(oleDb); }),
                  "Provider cannot be found. It may not be properly installed.");
    }
}

}  // namespace
}  // namespace data
