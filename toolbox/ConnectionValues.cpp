#include "toolbox/ConnectionValues.h"

#include <stdexcept>
#include <vector>

#include "platform/data/ConnectionStringPairs.h"

namespace toolbox {

namespace {

// The key's name without its "=".
UStringView keyName(UStringView key) {
    return key.ends_with(u'=') ? key.substr(0, key.size() - 1) : key;
}

void requireOleDbSeparator(UStringView terminator) {
    if (terminator != u";") throw std::invalid_argument("OLE DB connection strings separate their pairs with \";\"");
}

const data::ConnectionStringPair* firstPair(const std::vector<data::ConnectionStringPair>& pairs, UStringView key) {
    const UString name = platform::trimmed(keyName(key));
    for (const data::ConnectionStringPair& pair : pairs) {
        if (pair.key == name) return &pair;
    }
    return nullptr;
}

}  // namespace

UString MVGetConnectionValue(UStringView connectionString, UStringView key, UStringView terminator) {
    requireOleDbSeparator(terminator);
    const auto pairs = data::oleDbPairs(connectionString);
    const data::ConnectionStringPair* pair = firstPair(pairs, key);
    return pair ? pair->value : UString();
}

void MVSetConnectionValue(UString& connectionString, UStringView key, UStringView terminator, UStringView value) {
    requireOleDbSeparator(terminator);
    const auto pairs = data::oleDbPairs(connectionString);
    const data::ConnectionStringPair* pair = firstPair(pairs, key);
    if (pair == nullptr) {
        if (value.empty()) return;
        connectionString.append(u";").append(keyName(key)).append(u"=").append(data::oleDbValue(value));
        return;
    }
    if (pair->value == value) return;
    connectionString.replace(pair->valueBegin, pair->valueEnd - pair->valueBegin, data::oleDbValue(value));
}

bool asksForWindowsAuthentication(UStringView connectionString) {
    for (const data::ConnectionStringPair& pair : data::oleDbPairs(connectionString)) {
        if (platform::sameText(pair.key, u"Integrated Security") &&
            platform::sameText(platform::trimmedRight(pair.value), u"SSPI")) {
            return true;
        }
    }
    return false;
}

void readConnectionParts(UStringView connectionString, TDBConnection& parts) {
    parts.Databasename = MVGetConnectionValue(connectionString, u"Initial Catalog=", u";");
    parts.ServerName = MVGetConnectionValue(connectionString, u"Data Source=", u";");
    parts.Username = MVGetConnectionValue(connectionString, u"User ID=", u";");
    parts.Password = MVGetConnectionValue(connectionString, u"Password=", u";");
}

}  // namespace toolbox
