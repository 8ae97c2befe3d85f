#include "platform/data/SqlServerDrivers.h"

#include <algorithm>

namespace data {

std::optional<SqlServerProvider> sqlServerProvider(UStringView provider) {
    const UString name = platform::upperCase(platform::trimmed(provider.substr(0, provider.find(u'.'))));
    if (name == u"SQLOLEDB") return SqlServerProvider::OleDb;
    if (name.starts_with(u"SQLNCLI")) return SqlServerProvider::NativeClient;
    constexpr UStringView kDriver = u"MSOLEDBSQL";
    if (!name.starts_with(kDriver)) return std::nullopt;
    // "MSOLEDBSQL" alone is version 18; later major versions carry their number ("MSOLEDBSQL19").
    const std::optional<std::int32_t> version = platform::parseInt(UStringView(name).substr(kDriver.size()));
    return version && *version >= 19 ? SqlServerProvider::OleDbDriver19 : SqlServerProvider::OleDbDriver18;
}

UStringView sqlServerDriverName(SqlServerDriver driver) {
    switch (driver) {
        case SqlServerDriver::Legacy:
            return u"SQL Server";
        case SqlServerDriver::NativeClient11:
            return u"SQL Server Native Client 11.0";
        case SqlServerDriver::Odbc13:
            return u"ODBC Driver 13 for SQL Server";
        case SqlServerDriver::Odbc17:
            return u"ODBC Driver 17 for SQL Server";
        case SqlServerDriver::Odbc18:
            return u"ODBC Driver 18 for SQL Server";
    }
    return {};
}

bool sqlServerDriverInstalled(SqlServerDriver driver, const std::vector<UString>& installed) {
    return std::any_of(installed.begin(), installed.end(), [&](const UString& name) {
        return platform::sameText(platform::trimmed(name), sqlServerDriverName(driver));
    });
}

std::vector<SqlServerDriver> sqlServerDriverPreference(SqlServerProvider provider) {
    using enum SqlServerDriver;
    if (provider == SqlServerProvider::OleDbDriver18 || provider == SqlServerProvider::OleDbDriver19) {
        return {Odbc18, Odbc17, Odbc13, NativeClient11, Legacy};
    }
    return {Odbc17, Odbc18, Odbc13, NativeClient11, Legacy};
}

std::optional<SqlServerDriver> chooseSqlServerDriver(SqlServerProvider provider, const std::vector<UString>& installed,
                                                     SqlServerDriver oldest) {
    for (const SqlServerDriver driver : sqlServerDriverPreference(provider)) {
        if (driver >= oldest && sqlServerDriverInstalled(driver, installed)) return driver;
    }
    return std::nullopt;
}

}  // namespace data
