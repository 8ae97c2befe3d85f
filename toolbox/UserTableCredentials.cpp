#include "toolbox/UserTableCredentials.h"

#include <stdexcept>

#include "platform/Error.h"
#include "platform/data/Connection.h"
#include "platform/data/ConnectionStringPairs.h"
#include "platform/data/DataProviderConnection.h"
#include "platform/data/Query.h"
#include "toolbox/Cipher.h"
#include "toolbox/SharedObjects.h"

namespace toolbox {

namespace {

constexpr platform::UStringView kFallbackUserName = u"kvaddo";
constexpr platform::UStringView kFallbackPassword = u"zulk";

UString decipher(const UString& stored) {
    const TMVCipher* cipher = MVCipher();
    if (cipher == nullptr) throw platform::Error(u"The cipher for stored credentials is not set up");
    return cipher->DecryptString(stored);
}

// Connects with the first string, or with the second when the first fails for any reason.
void connect(data::Connection& connection, const UString& first, const UString& second) {
    try {
        data::openDataProvider(connection, first);
    } catch (const std::runtime_error&) {
        data::openDataProvider(connection, second);
    }
}

// A value read from the DataProvider file's string, written into another one so that the data layer reads what it
// read from the file: the blanks around an unquoted value never counted there.
UString fileValue(const UString& value) {
    return data::oleDbValue(platform::trimmed(value));
}

}  // namespace

UString userTableWindowsConnectionString(const UString& provider, const TDBConnection& parts) {
    return u"Provider=" + fileValue(provider) +
           u";Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=" + fileValue(parts.Databasename) +
           u";Data Source=" + fileValue(parts.ServerName);
}

UString userTableLoginConnectionString(const UString& provider, const TDBConnection& parts, const UString& userName,
                                       const UString& password) {
    return u"Provider=" + fileValue(provider) + u";Password=" + data::oleDbValue(password) +
           u";Persist Security Info=True;User ID=" + data::oleDbValue(userName) + u";Initial Catalog=" +
           fileValue(parts.Databasename) + u";Data Source=" + fileValue(parts.ServerName);
}

void readUserTableCredentials(const UString& provider, TDBConnection& parts, const UString& userName,
                              const UString& password) {
    try {
        // Declared after its connection, the query goes first; closing the connection rolls back the reading
        // transaction, whatever happened.
        data::Connection connection;
        data::Query query;
        connect(connection, userTableWindowsConnectionString(provider, parts),
                userTableLoginConnectionString(provider, parts, userName, password));
        connection.BeginTrans();
        query.setConnection(&connection);
        query.setLockType(data::LockType::ReadOnly);
        query.SQL.Add(u"SELECT * FROM MERVANTAUSER");
        query.Open();
        if (query.RecordCount() == 0) throw platform::Error(u"MERVANTAUSER has no rows");
        query.First();
        const UString storedUserName = query.FieldByName(u"MVUSERNAME").AsString();
        const UString storedPassword = query.FieldByName(u"MVPASSWORD").AsString();
        parts.Username = decipher(storedUserName);
        parts.Password = decipher(storedPassword);
    } catch (const std::runtime_error&) {
        parts.Username = kFallbackUserName;
        parts.Password = kFallbackPassword;
    }
}

}  // namespace toolbox
