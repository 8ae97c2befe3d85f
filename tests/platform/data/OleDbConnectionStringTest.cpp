// DataProvider strings, as the data-link editor and sites write them, translated for the ODBC drivers installed.
#include <gtest/gtest.h>

#include "platform/data/OleDbConnectionString.h"
#include "tests/support/ErrorOf.h"

namespace data {
namespace {

using support::errorOf;

const UString kOdbc18 = u"ODBC Driver 18 for SQL Server";
const UString kOdbc17 = u"ODBC Driver 17 for SQL Server";
const UString kOdbc13 = u"ODBC Driver 13 for SQL Server";
const UString kNativeClient = u"SQL Server Native Client 11.0";
const UString kLegacy = u"SQL Server";
// The drivers of this project's test machines: no SQL Server driver among them.
const std::vector<UString> kTestHost = {u"PostgreSQL ANSI", u"PostgreSQL Unicode", u"SQLite", u"SQLite3"};

InstalledDrivers drivers(std::vector<UString> names) {
    return [names = std::move(names)] { return names; };
}

// For strings that must not need the driver list at all.
const InstalledDrivers kNotAsked = [] {
    ADD_FAILURE() << "the installed drivers were asked for";
    return std::vector<UString>{};
};

TEST(OleDbConnectionStringTest, DataLinkFilesAsSitesHaveThem) {
    struct Case {
        const char16_t* oleDb;
        std::vector<UString> installed;
        OdbcConnectionRequest odbc;
    };
    const Case cases[] = {
        // The data-link editor's SQLOLEDB file with Windows authentication; driver 17 keeps SQLOLEDB's rules.
        {u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=Tessel;"
         u"Data Source=KLINIK\\SQLEXPRESS",
         {kOdbc18, kOdbc17, kLegacy},
         {u"Driver={ODBC Driver 17 for SQL Server};Server=KLINIK\\SQLEXPRESS;Database=Tessel;Trusted_Connection=yes;"
          u"Encrypt=no"}},
        // Its file once the "All" page was saved, on a computer with driver 18 only: no encryption asked, and a
        // server that insists on encryption is still not asked for a certificate it cannot show, as with SQLOLEDB.
        {u"Provider=SQLOLEDB.1;Password=zulk;Persist Security Info=True;User ID=kvaddo;Initial Catalog=TESSEL;"
         u"Data Source=SRV01;Use Procedure for Prepare=1;Auto Translate=True;Packet Size=4096;"
         u"Workstation ID=RECEPTION;Use Encryption for Data=False;Tag with column collation when possible=False",
         {kOdbc18, kLegacy},
         {u"Driver={ODBC Driver 18 for SQL Server};Server=SRV01;Database=TESSEL;UID=kvaddo;PWD=zulk;WSID=RECEPTION;"
          u"AutoTranslate=yes;Encrypt=no;TrustServerCertificate=yes"}},
        // The SQLNCLI11 editor writes empty keys; they ask for nothing.
        {u"Provider=SQLNCLI11.1;Integrated Security=SSPI;Persist Security Info=False;User ID=\"\";Initial Catalog=T4;"
         u"Data Source=KLINIK\\SQL2016;Initial File Name=\"\";Server SPN=\"\"",
         {kLegacy, kNativeClient},
         {u"Driver={SQL Server Native Client 11.0};Server=KLINIK\\SQL2016;Database=T4;Trusted_Connection=yes;"
          u"Encrypt=no"}},
        // Version 19 of the OLE DB driver, asking for encryption and trusting the certificate.
        {u"Provider=MSOLEDBSQL19.1;Persist Security Info=False;User ID=tessel;Password=hemligt;Initial Catalog=TESSEL;"
         u"Data Source=db.klinik.se;Use Encryption for Data=Mandatory;Trust Server Certificate=True;"
         u"Application Name=KalvexFloater;Connect Timeout=30",
         {kOdbc17, kOdbc18},
         {u"Driver={ODBC Driver 18 for SQL Server};Server=db.klinik.se;Database=TESSEL;UID=tessel;PWD=hemligt;"
          u"APP=KalvexFloater;Encrypt=yes;TrustServerCertificate=yes",
          std::nullopt, 30}},
        // Version 19 encrypts unless told otherwise, on whichever driver is there.
        {u"Provider=MSOLEDBSQL19.1;Integrated Security=SSPI;Initial Catalog=T4;Data Source=s",
         {kOdbc17},
         {u"Driver={ODBC Driver 17 for SQL Server};Server=s;Database=T4;Trusted_Connection=yes;Encrypt=yes"}},
        // The other keys the editor offers for these providers.
        {u"Provider=SQLNCLI11;Data Source=s;User ID=u;Password=p;Current Language=Swedish;Network Library=dbmssocn;"
         u"Network Address=10.0.0.5,1433;Initial File Name=C:\\Data\\T4.mdf;Server SPN=MSSQLSvc/s:1433;"
         u"Auto Translate=False;Failover Partner=;DataTypeCompatibility=80",
         {kNativeClient},
         {u"Driver={SQL Server Native Client 11.0};Server=s;UID=u;PWD=p;AutoTranslate=no;Language=Swedish;"
          u"Network=dbmssocn;Address={10.0.0.5,1433};AttachDBFileName=C:\\Data\\T4.mdf;ServerSPN=MSSQLSvc/s:1433;"
          u"Encrypt=no"}},
        // Keys without regard to case; quoted values; a key given twice takes its last value.
        {u"provider=sqloledb;DATA SOURCE = 'my server' ;integrated security=sspi;Initial Catalog=\"A;B\"",
         {kOdbc17},
         {u"Driver={ODBC Driver 17 for SQL Server};Server=my server;Database={A;B};Trusted_Connection=yes;Encrypt=no"}},
        {u"Provider=SQLOLEDB;user id=;password=;Data Source=s;User ID=kvaddo;Password=zulk",
         {kOdbc17},
         {u"Driver={ODBC Driver 17 for SQL Server};Server=s;UID=kvaddo;PWD=zulk;Encrypt=no"}},
        // A value that ODBC would read as syntax travels in braces, so it cannot add keys of its own.
        {u"Provider=SQLOLEDB;Data Source=s;User ID=u;Password=\"p;Trusted_Connection=yes\"",
         {kOdbc17},
         {u"Driver={ODBC Driver 17 for SQL Server};Server=s;UID=u;PWD={p;Trusted_Connection=yes};Encrypt=no"}},
        {u"Provider=SQLOLEDB;Data Source=s;User ID=u;Password='it''s}{'",
         {kLegacy},
         {u"Driver={SQL Server};Server=s;UID=u;PWD={it's}}{}"}},
        // No provider: ADO hands the string to ODBC as it is.
        {u"Driver=SQLite3;Database=/tmp/x.db", {}, {u"Driver=SQLite3;Database=/tmp/x.db"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.oleDb));
        EXPECT_EQ(odbcConnectionRequest(c.oleDb, drivers(c.installed)), c.odbc);
    }
}

// What a file asks of encryption, under its provider's rules, on each driver that can carry it.
TEST(OleDbConnectionStringTest, EncryptionIsWhatTheFileAskedForOnEveryDriver) {
    struct Case {
        const char16_t* keys;
        UString driver;
        const char16_t* settings;
    };
    const Case cases[] = {
        // The older providers: nothing asked is no encryption, and no certificate check when only the server
        // insists; driver 18 needs to be told to trust for that.
        {u"Provider=SQLOLEDB.1", kOdbc17, u";Encrypt=no"},
        {u"Provider=SQLOLEDB.1", kOdbc18, u";Encrypt=no;TrustServerCertificate=yes"},
        {u"Provider=SQLOLEDB.1", kLegacy, u""},
        {u"Provider=MSOLEDBSQL.1;Use Encryption for Data=False", kOdbc13, u";Encrypt=no"},
        {u"Provider=SQLOLEDB.1;Use Encryption for Data=True", kOdbc18, u";Encrypt=yes"},
        {u"Provider=SQLNCLI11.1;Use Encryption for Data=True;Trust Server Certificate=True", kNativeClient,
         u";Encrypt=yes;TrustServerCertificate=yes"},
        {u"Provider=SQLNCLI11.1;Use Encryption for Data=False;Trust Server Certificate=True", kOdbc17,
         u";Encrypt=no;TrustServerCertificate=yes"},
        // Version 19: encryption unless told otherwise, and the certificate checked whenever there is encryption.
        {u"Provider=MSOLEDBSQL19.1", kOdbc18, u";Encrypt=yes"},
        {u"Provider=MSOLEDBSQL19.1;Use Encryption for Data=Optional", kOdbc18, u";Encrypt=no"},
        {u"Provider=MSOLEDBSQL19.1;Use Encryption for Data=optional;Trust Server Certificate=true", kOdbc17,
         u";Encrypt=no;TrustServerCertificate=yes"},
        {u"Provider=MSOLEDBSQL19.1;Use Encryption for Data=Strict;Trust Server Certificate=True", kOdbc18,
         u";Encrypt=strict"},
        {u"Provider=MSOLEDBSQL19.1;Use Encryption for Data=yes", kOdbc13, u";Encrypt=yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.keys) + " on " + platform::toUtf8(c.driver));
        EXPECT_EQ(odbcConnectionRequest(UString(c.keys) + u";Data Source=s", drivers({c.driver})).connectionString,
                  u"Driver={" + c.driver + u"};Server=s" + c.settings);
    }
}

TEST(OleDbConnectionStringTest, OleDbOverOdbcNamesTheDataSourceAndSelectsItsCatalogueOnceConnected) {
    struct Case {
        const char16_t* oleDb;
        OdbcConnectionRequest odbc;
    };
    const Case cases[] = {
        // The editor's file for a DSN, with a catalogue chosen on its connection page.
        {u"Provider=MSDASQL.1;Persist Security Info=False;Data Source=Tessel;Initial Catalog=TESSEL",
         {u"DSN=Tessel", u"TESSEL"}},
        {u"Provider=MSDASQL.1;Persist Security Info=False;Extended "
         u"Properties=\"Driver=SQLite3;Database=C:\\data\\rec.db\"",
         {u"Driver=SQLite3;Database=C:\\data\\rec.db"}},
        {u"Provider=MSDASQL;Data Source=Tessel;User ID=kvaddo;Password=zulk;Connect Timeout=5",
         {u"DSN=Tessel;UID=kvaddo;PWD=zulk", std::nullopt, 5}},
        // The OLE DB keys take the place of the same keys in the extended properties.
        {u"Provider=MSDASQL;Extended Properties='DSN=pg;UID=old;Port=5432;PWD={x;y}';User ID=new;Password=pw",
         {u"DSN=pg;Port=5432;UID=new;PWD=pw"}},
        {u"Provider=MSDASQL;Extended Properties='DSN=pg;UID=own;PWD=own'", {u"DSN=pg;UID=own;PWD=own"}},
        {u"Provider=MSDASQL;Data Source=other;Extended Properties='DSN=pg;Port=5432'", {u"DSN=other;Port=5432"}},
        // The toolbox's own attempt with Windows authentication: the data source signs in as it is set up to.
        {u"Provider=MSDASQL.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=;Data Source=T",
         {u"DSN=T"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.oleDb));
        EXPECT_EQ(odbcConnectionRequest(c.oleDb, kNotAsked), c.odbc);
    }
}

TEST(OleDbConnectionStringTest, KeysThatCannotBeCarriedAreNamedInsteadOfDropped) {
    struct Case {
        const char16_t* oleDb;
        const char* error;
    };
    const Case cases[] = {
        {u"Provider=SQLOLEDB.1;Data Source=s;Locale Identifier=1053;Mode=Read;locale identifier=1033",
         "Invalid connection string attribute: 'Locale Identifier', 'Mode'"},
        // Values are named for the keys the translation knows; an unknown key's value may be a secret.
        {u"Provider=MSOLEDBSQL19;Data Source=s;Access Token=eyJ0eXAiOi.secret",
         "Invalid connection string attribute: 'Access Token'"},
        {u"Provider=MSOLEDBSQL.1;Data Source=s;Use Encryption for Data=Maybe;Connect Timeout=soon;"
         u"Trust Server Certificate=1",
         "Invalid connection string attribute: 'Connect Timeout=soon', 'Use Encryption for Data=Maybe', "
         "'Trust Server Certificate=1'"},
        {u"Provider=SQLOLEDB;Data Source=s;Integrated Security=Kerberos",
         "Invalid connection string attribute: 'Integrated Security=Kerberos'"},
        {u"Provider=MSDASQL.1;Data Source=T;Application Name=KalvexFloater;Connect Timeout=-1",
         "Invalid connection string attribute: 'Application Name', 'Connect Timeout=-1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.oleDb));
        EXPECT_EQ(errorOf([&] { odbcConnectionRequest(c.oleDb, drivers({kOdbc18, kOdbc17})); }), c.error);
    }
}

TEST(OleDbConnectionStringTest, WithoutADriverThatCanCarryTheFileTheErrorNamesTheDriversLookedFor) {
    struct Case {
        const char16_t* oleDb;
        std::vector<UString> installed;
        const char* error;
    };
    const Case cases[] = {
        {u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Data Source=s", kTestHost,
         "No ODBC driver for SQL Server is installed. Looked for: ODBC Driver 17 for SQL Server, ODBC Driver 18 for "
         "SQL Server, ODBC Driver 13 for SQL Server, SQL Server Native Client 11.0, SQL Server."},
        {u"Provider=MSOLEDBSQL.1;Data Source=s",
         {},
         "No ODBC driver for SQL Server is installed. Looked for: ODBC Driver 18 for SQL Server, ODBC Driver 17 for "
         "SQL Server, ODBC Driver 13 for SQL Server, SQL Server Native Client 11.0, SQL Server."},
        {u"Provider=MSOLEDBSQL19.1;Data Source=s;Use Encryption for Data=Strict",
         {kOdbc17, kLegacy},
         "'Use Encryption for Data=Strict' needs one of these ODBC drivers: ODBC Driver 18 for SQL Server. "
         "Installed: ODBC Driver 17 for SQL Server, SQL Server."},
        // Version 19 checks the certificate of a server that insists on encryption; before 18, no driver does.
        {u"Provider=MSOLEDBSQL19.1;Data Source=s;Use Encryption for Data=Optional",
         {kOdbc17},
         "'Use Encryption for Data=Optional' needs one of these ODBC drivers: ODBC Driver 18 for SQL Server. "
         "Installed: ODBC Driver 17 for SQL Server."},
        {u"Provider=MSOLEDBSQL19.1;Data Source=s",
         {kLegacy},
         "'Provider=MSOLEDBSQL19.1' needs one of these ODBC drivers: ODBC Driver 18 for SQL Server, ODBC Driver 17 "
         "for SQL Server, ODBC Driver 13 for SQL Server, SQL Server Native Client 11.0. Installed: SQL Server."},
        {u"Provider=SQLOLEDB.1;Data Source=s;Server SPN=MSSQLSvc/s:1433",
         {kLegacy},
         "'Server SPN=MSSQLSvc/s:1433' needs one of these ODBC drivers: ODBC Driver 17 for SQL Server, ODBC Driver "
         "18 for SQL Server, ODBC Driver 13 for SQL Server, SQL Server Native Client 11.0. Installed: SQL Server."},
        // The file's own faults come first: they are the same on every computer.
        {u"Provider=SQLOLEDB.1;Data Source=s;Mode=Read", {}, "Invalid connection string attribute: 'Mode'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.oleDb));
        EXPECT_EQ(errorOf([&] { odbcConnectionRequest(c.oleDb, drivers(c.installed)); }), c.error);
    }
}

TEST(OleDbConnectionStringTest, RefusesProvidersItCannotReach) {
    for (const char16_t* oleDb :
         {u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb", u"Provider=", u"Provider= ;Data Source=x"}) {
        SCOPED_TRACE(platform::toUtf8(oleDb));
        EXPECT_EQ(errorOf([&] { odbcConnectionRequest(oleDb, kNotAsked); }),
                  "Provider cannot be found. It may not be properly installed.");
    }
}

}  // namespace
}  // namespace data
