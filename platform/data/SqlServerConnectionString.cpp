#include "platform/data/SqlServerConnectionString.h"

#include "platform/Error.h"
#include "platform/data/ConnectionStringPairs.h"

namespace data {

namespace {

enum class Encryption { Optional, Mandatory, Strict };

// What the file asks of encryption, under its provider's rules.
struct EncryptionRequest {
    Encryption mode = Encryption::Optional;
    bool trustServerCertificate = false;
    // Optional: whether the certificate is checked when only the server insists on encryption.
    bool checksWhenServerInsists = false;
    // The oldest driver that can do all this, and what in the file asked for it (for the message when none can).
    SqlServerDriver oldest = SqlServerDriver::Legacy;
    UString reason;
};

std::optional<Encryption> encryptionOf(UStringView value) {
    if (platform::sameText(value, u"True") || platform::sameText(value, u"Yes") ||
        platform::sameText(value, u"Mandatory")) {
        return Encryption::Mandatory;
    }
    if (platform::sameText(value, u"False") || platform::sameText(value, u"No") ||
        platform::sameText(value, u"Optional")) {
        return Encryption::Optional;
    }
    if (platform::sameText(value, u"Strict")) return Encryption::Strict;
    return std::nullopt;
}

EncryptionRequest encryptionRequest(SqlServerProvider provider, const UString& providerText, OleDbKeys& keys) {
    constexpr UStringView kEncryptKey = u"Use Encryption for Data";
    const bool newRules = provider == SqlServerProvider::OleDbDriver19;
    EncryptionRequest request;
    request.mode = newRules ? Encryption::Mandatory : Encryption::Optional;
    request.reason = u"Provider=" + providerText;
    if (const std::optional<UString> value = keys.take(kEncryptKey); value && !value->empty()) {
        if (const std::optional<Encryption> mode = encryptionOf(*value)) {
            request.mode = *mode;
            request.reason = UString(kEncryptKey) + u"=" + *value;
        } else {
            keys.refuse(kEncryptKey, *value);
        }
    }
    request.trustServerCertificate = keys.takeBoolean(u"Trust Server Certificate").value_or(false);
    request.checksWhenServerInsists = newRules && !request.trustServerCertificate;

    if (request.mode == Encryption::Strict ||
        (request.mode == Encryption::Optional && request.checksWhenServerInsists)) {
        request.oldest = SqlServerDriver::Odbc18;
    } else if (request.mode == Encryption::Mandatory) {
        request.oldest = SqlServerDriver::NativeClient11;
    }
    return request;
}

// The encryption settings that make `driver` do what the file asked (nothing for "SQL Server", which only ever
// gets files that ask for none and has no settings for it).
UString encryptionSettings(const EncryptionRequest& request, SqlServerDriver driver) {
    if (driver == SqlServerDriver::Legacy) return {};
    switch (request.mode) {
        case Encryption::Strict:
            return u";Encrypt=strict";  // driver 18 ignores TrustServerCertificate in strict mode
        case Encryption::Mandatory:
            return request.trustServerCertificate ? u";Encrypt=yes;TrustServerCertificate=yes" : u";Encrypt=yes";
        case Encryption::Optional:
            break;
    }
    // Driver 18 checks the certificate of a server that insists on encryption unless told to trust it; the
    // older drivers never check it then.
    const bool trust =
        request.trustServerCertificate || (driver == SqlServerDriver::Odbc18 && !request.checksWhenServerInsists);
    return trust ? u";Encrypt=no;TrustServerCertificate=yes" : u";Encrypt=no";
}

UString driverList(const std::vector<SqlServerDriver>& drivers) {
    UString list;
    for (const SqlServerDriver driver : drivers) {
        if (!list.empty()) list.append(u", ");
        list.append(sqlServerDriverName(driver));
    }
    return list;
}

[[noreturn]] void noUsableDriver(SqlServerProvider provider, const EncryptionRequest& encryption,
                                 const std::vector<UString>& installed) {
    const std::vector<SqlServerDriver> lookedFor = sqlServerDriverPreference(provider);
    std::vector<SqlServerDriver> present;
    std::vector<SqlServerDriver> able;
    for (const SqlServerDriver driver : lookedFor) {
        if (sqlServerDriverInstalled(driver, installed)) present.push_back(driver);
        if (driver >= encryption.oldest) able.push_back(driver);
    }
    if (present.empty()) {
        throw platform::Error(u"No ODBC driver for SQL Server is installed. Looked for: " + driverList(lookedFor) +
                              u".");
    }
    throw platform::Error(u"'" + encryption.reason + u"' needs one of these ODBC drivers: " + driverList(able) +
                          u". Installed: " + driverList(present) + u".");
}

void addKey(UString& odbc, UStringView key, UStringView value) {
    odbc.push_back(u';');
    odbc.append(key);
    odbc.push_back(u'=');
    odbc.append(odbcValue(value));
}

// Keys that pass as they are, when the file gives them a value.
void addNonEmpty(UString& odbc, UStringView key, const std::optional<UString>& value) {
    if (value && !value->empty()) addKey(odbc, key, *value);
}

}  // namespace

OdbcConnectionRequest sqlServerConnectionRequest(SqlServerProvider provider, const UString& providerText,
                                                 OleDbKeys& keys, const InstalledDrivers& installed) {
    const std::optional<UString> server = keys.take(u"Data Source");
    const std::optional<UString> database = keys.take(u"Initial Catalog");
    const std::optional<UString> security = keys.take(u"Integrated Security");
    const std::optional<UString> user = keys.take(u"User ID");
    const std::optional<UString> password = keys.take(u"Password");
    const std::optional<UString> application = keys.take(u"Application Name");
    const std::optional<UString> workstation = keys.take(u"Workstation ID");
    const std::optional<bool> autoTranslate = keys.takeBoolean(u"Auto Translate");
    const std::optional<UString> language = keys.take(u"Current Language");
    const std::optional<UString> network = keys.take(u"Network Library");
    const std::optional<UString> address = keys.take(u"Network Address");
    const std::optional<UString> attachFile = keys.take(u"Initial File Name");
    const std::optional<UString> serverSpn = keys.take(u"Server SPN");
    const std::optional<int> timeout = keys.takeSeconds(u"Connect Timeout");
    EncryptionRequest encryption = encryptionRequest(provider, providerText, keys);
    for (const UStringView meaningless :
         {u"Persist Security Info", u"Use Procedure for Prepare", u"Tag with column collation when possible",
          u"DataTypeCompatibility", u"Packet Size"}) {
        keys.drop(meaningless);
    }
    const bool trusted = security && platform::sameText(*security, u"SSPI");
    if (security && !security->empty() && !trusted) keys.refuse(u"Integrated Security", *security);
    if (serverSpn && !serverSpn->empty() && encryption.oldest < SqlServerDriver::NativeClient11) {
        encryption.oldest = SqlServerDriver::NativeClient11;
        encryption.reason = u"Server SPN=" + *serverSpn;
    }
    keys.requireAllTranslated();

    const std::vector<UString> drivers = installed();
    const std::optional<SqlServerDriver> driver = chooseSqlServerDriver(provider, drivers, encryption.oldest);
    if (!driver) noUsableDriver(provider, encryption, drivers);

    OdbcConnectionRequest request;
    UString& odbc = request.connectionString;
    odbc = u"Driver={" + UString(sqlServerDriverName(*driver)) + u"}";
    if (server) addKey(odbc, u"Server", *server);
    if (database) addKey(odbc, u"Database", *database);
    if (trusted) {
        odbc.append(u";Trusted_Connection=yes");
    } else {
        if (user) addKey(odbc, u"UID", *user);
        if (password) addKey(odbc, u"PWD", *password);
    }
    addNonEmpty(odbc, u"APP", application);
    addNonEmpty(odbc, u"WSID", workstation);
    if (autoTranslate) odbc.append(*autoTranslate ? u";AutoTranslate=yes" : u";AutoTranslate=no");
    addNonEmpty(odbc, u"Language", language);
    addNonEmpty(odbc, u"Network", network);
    addNonEmpty(odbc, u"Address", address);
    addNonEmpty(odbc, u"AttachDBFileName", attachFile);
    addNonEmpty(odbc, u"ServerSPN", serverSpn);
    odbc.append(encryptionSettings(encryption, *driver));
    request.connectTimeoutSeconds = timeout;
    return request;
}

}  // namespace data
