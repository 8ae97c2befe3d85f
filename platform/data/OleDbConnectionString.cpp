#include "platform/data/OleDbConnectionString.h"

#include "platform/Error.h"
#include "platform/data/ConnectionStringPairs.h"
#include "platform/data/OleDbKeys.h"
#include "platform/data/SqlServerConnectionString.h"

namespace data {

namespace {

void addKey(UString& odbc, UStringView key, UStringView value) {
    if (!odbc.empty()) odbc.push_back(u';');
    odbc.append(key);
    odbc.push_back(u'=');
    odbc.append(odbcValue(value));
}

OdbcConnectionRequest odbcOverOleDb(OleDbKeys& keys) {
    const std::optional<UString> extended = keys.take(u"Extended Properties");
    const std::optional<UString> dataSource = keys.take(u"Data Source");
    const std::optional<UString> catalog = keys.take(u"Initial Catalog");
    const std::optional<UString> user = keys.take(u"User ID");
    const std::optional<UString> password = keys.take(u"Password");
    const std::optional<UString> security = keys.take(u"Integrated Security");
    if (security && !security->empty() && !platform::sameText(*security, u"SSPI")) {
        keys.refuse(u"Integrated Security", *security);
    }
    OdbcConnectionRequest request;
    request.connectTimeoutSeconds = keys.takeSeconds(u"Connect Timeout");
    keys.drop(u"Persist Security Info");
    keys.requireAllTranslated();

    const bool namesSource = dataSource && !dataSource->empty();
    UString& odbc = request.connectionString;
    if (extended && !platform::trimmed(*extended).empty()) {
        if (namesSource) addKey(odbc, u"DSN", *dataSource);
        for (const ConnectionStringPair& pair : odbcPairs(*extended)) {
            const bool replaced = (namesSource && platform::sameText(pair.key, u"DSN")) ||
                                  (user && platform::sameText(pair.key, u"UID")) ||
                                  (password && platform::sameText(pair.key, u"PWD"));
            if (replaced) continue;
            if (!odbc.empty()) odbc.push_back(u';');
            odbc.append(platform::trimmed(UStringView(*extended).substr(pair.begin, pair.valueEnd - pair.begin)));
        }
    } else if (dataSource) {
        addKey(odbc, u"DSN", *dataSource);
    }
    if (user) addKey(odbc, u"UID", *user);
    if (password) addKey(odbc, u"PWD", *password);
    if (catalog && !catalog->empty()) request.currentCatalog = *catalog;
    return request;
}

}  // namespace

OdbcConnectionRequest odbcConnectionRequest(UStringView oleDbConnectionString, const InstalledDrivers& installed) {
    OleDbKeys keys(oleDbConnectionString);
    const std::optional<UString> provider = keys.take(u"Provider");
    if (!provider) return {UString(oleDbConnectionString)};
    if (const std::optional<SqlServerProvider> sqlServer = sqlServerProvider(*provider)) {
        return sqlServerConnectionRequest(*sqlServer, *provider, keys, installed);
    }
    const UString name = platform::upperCase(provider->substr(0, provider->find(u'.')));
    if (name == u"MSDASQL") return odbcOverOleDb(keys);
    throw platform::Error(u"Provider cannot be found. It may not be properly installed.");
}

}  // namespace data
