#include "platform/data/odbc/InstalledDrivers.h"

#include "platform/Error.h"
#include "platform/data/odbc/OdbcHandle.h"

namespace data::odbc {

std::vector<platform::UString> installedDrivers() {
    const SQLHENV env = environment();
    std::vector<platform::UString> names;
    // Driver names are short; the attributes that come with each are not wanted, but a buffer is given for them
    // because not every driver manager accepts none.
    SQLWCHAR name[512];
    SQLWCHAR attributes[1024];
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT attributesLength = 0;
        const SQLRETURN result =
            SQLDriversW(env, direction, name, static_cast<SQLSMALLINT>(std::size(name)), &nameLength, attributes,
                        static_cast<SQLSMALLINT>(std::size(attributes)), &attributesLength);
        if (result == SQL_NO_DATA) return names;
        if (!SQL_SUCCEEDED(result)) {
            const platform::UString message = diagnosticText(SQL_HANDLE_ENV, env);
            throw platform::Error(message.empty() ? u"The ODBC driver manager could not list its drivers" : message);
        }
        names.emplace_back(utf16(name));
        direction = SQL_FETCH_NEXT;
    }
}

}  // namespace data::odbc
