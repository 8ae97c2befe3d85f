// The credentials stored enciphered in the record database's user table: read on a connection of their own, and
// the fallback pair for every way that can fail, without a message.
#include "platform/Error.h"
#include "tests/toolbox/DataLinkFixture.h"
#include "toolbox/Base64.h"
#include "toolbox/SharedObjects.h"
#include "toolbox/UserTableCredentials.h"

namespace toolbox::testing {
namespace {

const TDBConnection kTesselParts{u"TESSEL", UserTableDatabase::kSource, u"", u"", u""};

class UserTableCredentialsTest : public DataLinkTest {
protected:
    TDBConnection read(const UString& provider = u"MSDASQL.1", TDBConnection parts = kTesselParts) {
        readUserTableCredentials(provider, parts, u"", u"");
        return parts;
    }
    UserTableDatabase database;
};

TEST_F(UserTableCredentialsTest, TheFirstRowIsDecipheredWithTheSharedCipher) {
    database.createUserTable({{cipher.EncryptString(u"tessel_app"), cipher.EncryptString(u"Hemligt;lösen")},
                              {cipher.EncryptString(u"second"), cipher.EncryptString(u"row")}});
    const TDBConnection parts = read();
    EXPECT_EQ(parts.Username, u"tessel_app");
    EXPECT_EQ(parts.Password, u"Hemligt;lösen");
    EXPECT_EQ(parts.Databasename, u"TESSEL");
    EXPECT_EQ(parts.ServerName, UserTableDatabase::kSource);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UserTableCredentialsTest, EveryFailureGivesTheFallbackPairSilently) {
    const TMVCipher otherKey(CipherKey{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const UString user = cipher.EncryptString(u"tessel_app");
    UString withLineBreak = cipher.EncryptString(u"a password long enough for two lines of Base64 text");
    withLineBreak.insert(8, u"\r\n");
    // Five bytes are not a whole block; eight are, but hold a final count no encipherment writes.
    const UString partBlock = platform::fromUtf8(Base64Encode("12345"));
    struct Case {
        const char* what;
        std::optional<std::vector<std::pair<UString, UString>>> rows;
    };
    const Case cases[] = {
        {"no table", std::nullopt},
        {"no rows", std::vector<std::pair<UString, UString>>{}},
        {"a password that is not Base64", {{{user, u"###"}}}},
        {"a password with a line break", {{{user, withLineBreak}}}},
        {"a user name that is not whole blocks", {{{partBlock, user}}}},
        {"an empty password", {{{user, u""}}}},
        {"texts enciphered with another key", {{{otherKey.EncryptString(u"x"), otherKey.EncryptString(u"y")}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserTableDatabase fresh;
        if (c.rows) fresh.createUserTable(*c.rows);
        const TDBConnection parts = read();
        EXPECT_EQ(parts.Username, u"kvaddo");
        EXPECT_EQ(parts.Password, u"zulk");
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UserTableCredentialsTest, MissingColumnsUnreachableDatabasesAndNoCipherGiveTheFallbackPair) {
    database.execute(u"CREATE TABLE MERVANTAUSER (MVUSERNAME VARCHAR(200))");
    database.execute(u"INSERT INTO MERVANTAUSER (MVUSERNAME) VALUES ('" + cipher.EncryptString(u"u") + u"')");
    EXPECT_EQ(read().Password, u"zulk");

    UserTableDatabase withTable;
    withTable.createUserTable({{cipher.EncryptString(u"tessel_app"), cipher.EncryptString(u"pw")}});
    TDBConnection elsewhere = kTesselParts;
    elsewhere.ServerName = u"NoSuchDataSource";
    EXPECT_EQ(read(u"MSDASQL.1", elsewhere).Username, u"kvaddo");
    EXPECT_EQ(read(u"Microsoft.Jet.OLEDB.4.0").Username, u"kvaddo") << "a provider the data layer cannot reach";
    EXPECT_EQ(read(u"").Username, u"kvaddo");

    setMVCipher(nullptr);
    EXPECT_EQ(read().Username, u"kvaddo");
    setMVCipher(&cipher);
    EXPECT_EQ(read().Username, u"tessel_app") << "the same table reads once the cipher is there";
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UserTableCredentialsTest, TheTwoAttemptsConnectWithWindowsAuthenticationThenWithTheLogin) {
    const TDBConnection parts{u"TESSEL", u"KLINIK\\SQL", u"", u"", u""};
    EXPECT_EQ(userTableWindowsConnectionString(u"SQLOLEDB.1", parts),
              u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=TESSEL;"
              u"Data Source=KLINIK\\SQL");
    EXPECT_EQ(userTableLoginConnectionString(u"SQLOLEDB.1", parts, u"sa", u"pw"),
              u"Provider=SQLOLEDB.1;Password=pw;Persist Security Info=True;User ID=sa;Initial Catalog=TESSEL;"
              u"Data Source=KLINIK\\SQL");
    // The file's own catalogue and source are values again, as the data layer read them from the file (a quoted
    // value holds a ";"; blanks around an unquoted one never counted).
    const TDBConnection quoted{u"A;B", u" KLINIK ", u"", u"", u""};
    EXPECT_EQ(userTableWindowsConnectionString(u"SQLOLEDB.1", quoted),
              u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=\"A;B\";"
              u"Data Source=KLINIK");
    // A login cannot turn the attempt into another connection.
    const UString crafted = userTableLoginConnectionString(u"SQLOLEDB.1", parts, u"sa", u"x;Integrated Security=SSPI");
    EXPECT_EQ(crafted,
              u"Provider=SQLOLEDB.1;Password=\"x;Integrated Security=SSPI\";Persist Security Info=True;"
              u"User ID=sa;Initial Catalog=TESSEL;Data Source=KLINIK\\SQL");
}

TEST_F(UserTableCredentialsTest, TheReadingTransactionIsRolledBackAndTheConnectionClosed) {
    database.createUserTable({{cipher.EncryptString(u"tessel_app"), cipher.EncryptString(u"pw")}});
    EXPECT_EQ(read().Username, u"tessel_app");
    // Nothing holds the database afterwards: a writer that needs it to itself goes ahead at once.
    database.execute(u"DROP TABLE MERVANTAUSER");
    EXPECT_EQ(read().Username, u"kvaddo");
}

}  // namespace
}  // namespace toolbox::testing
