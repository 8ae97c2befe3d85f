#include "toolbox/ConnectionValues.h"

namespace toolbox {

UString MVGetConnectionValue(UStringView connectionString, UStringView key, UStringView terminator) {
    const std::size_t at = connectionString.find(key);
    if (at == UStringView::npos) return UString();
    const UStringView rest = connectionString.substr(at + key.size());
    return UString(rest.substr(0, rest.find(terminator)));
}

void MVSetConnectionValue(UString& connectionString, UStringView key, UStringView terminator, UStringView value) {
    const std::size_t at = connectionString.find(key);
    if (at == UString::npos) {
        if (value.empty()) return;
        connectionString.append(u";").append(key).append(value);
        return;
    }
    const std::size_t valueStart = at + key.size();
    const std::size_t end = connectionString.find(terminator, valueStart);
    const UString rest = end == UString::npos ? UString() : connectionString.substr(end);
    connectionString = connectionString.substr(0, valueStart) + UString(value) + rest;
}

bool asksForWindowsAuthentication(UStringView connectionString) {
    return platform::upperCase(connectionString).find(u"INTEGRATED SECURITY=SSPI") != UString::npos;
}

void readConnectionParts(UStringView connectionString, TDBConnection& parts) {
    parts.Databasename = MVGetConnectionValue(connectionString, u"Initial Catalog=", u";");
    parts.ServerName = MVGetConnectionValue(connectionString, u"Data Source=", u";");
    parts.Username = MVGetConnectionValue(connectionString, u"User ID=", u";");
    parts.Password = MVGetConnectionValue(connectionString, u"Password=", u";");
}

UString oleDbValue(UStringView value) {
    const bool blankAtEnd = !value.empty() && (value.front() <= u' ' || value.back() <= u' ');
    const bool startsQuoted = !value.empty() && (value.front() == u'"' || value.front() == u'\'');
    if (value.find(u';') == UStringView::npos && !blankAtEnd && !startsQuoted) return UString(value);
    UString quoted = u"\"";
    for (char16_t c : value) {
        quoted.push_back(c);
        if (c == u'"') quoted.push_back(u'"');
    }
    quoted.push_back(u'"');
    return quoted;
}

}  // namespace toolbox
