#include "platform/data/OleDbConnectionString.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Error.h"

namespace data {
namespace {

using platform::UString;
using platform::UStringView;

using Pairs = std::vector<std::pair<UString, UString>>;

// OLE DB's "key=value;key='value'" form.
Pairs parseOleDb(UStringView text) {
    Pairs pairs;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t equals = text.find(u'=', i);
        const std::size_t semicolon = text.find(u';', i);
        if (equals == UStringView::npos || (semicolon != UStringView::npos && semicolon < equals)) {
            // A segment without "=" carries nothing; skip it.
            if (semicolon == UStringView::npos) break;
            i = semicolon + 1;
            continue;
        }
        UString key = platform::trimmed(text.substr(i, equals - i));
        std::size_t at = equals + 1;
        while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
        UString value;
        if (at < text.size() && (text[at] == u'"' || text[at] == u'\'')) {
            const char16_t quote = text[at++];
            while (at < text.size()) {
                if (text[at] == quote) {
                    if (at + 1 < text.size() && text[at + 1] == quote) {
                        value.push_back(quote);
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                value.push_back(text[at++]);
            }
            const std::size_t end = text.find(u';', at);
            i = end == UStringView::npos ? text.size() : end + 1;
        } else {
            const std::size_t end = text.find(u';', at);
            value = platform::trimmedRight(text.substr(at, end == UStringView::npos ? UStringView::npos : end - at));
            i = end == UStringView::npos ? text.size() : end + 1;
        }
        if (!key.empty()) pairs.emplace_back(std::move(key), std::move(value));
    }
    return pairs;
}

std::optional<UString> lastValue(const Pairs& pairs, UStringView key) {
    const auto found =
        std::find_if(pairs.rbegin(), pairs.rend(), [&](const auto& p) { return platform::sameText(p.first, key); });
    if (found == pairs.rend()) return std::nullopt;
    return found->second;
}

// A value as an ODBC connection string must carry it: in braces, with "}" doubled, when it holds a character
// that ODBC reads as syntax or blanks at an end.
UString odbcValue(UStringView value) {
    const bool plain = value.find_first_of(u"[]{}(),;?*=!@") == UStringView::npos &&
                       (value.empty() || (value.front() > u' ' && value.back() > u' '));
    if (plain) return UString(value);
    UString braced = u"{";
    for (char16_t c : value) {
        braced.push_back(c);
        if (c == u'}') braced.push_back(u'}');
    }
    braced.push_back(u'}');
    return braced;
}

// The keys of an ODBC string, each with its segment as written, so that segments can be dropped without
// disturbing the others. Braced values may hold ";".
std::vector<std::pair<UString, UString>> splitOdbc(UStringView text) {
    std::vector<std::pair<UString, UString>> segments;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t at = i;
        const std::size_t equals = text.find(u'=', i);
        std::size_t end = text.find(u';', i);
        if (equals != UStringView::npos && (end == UStringView::npos || equals < end)) {
            at = equals + 1;
            while (at < text.size() && text[at] == u' ') ++at;
            if (at < text.size() && text[at] == u'{') {
                for (++at; at < text.size(); ++at) {
                    if (text[at] == u'}') {
                        if (at + 1 < text.size() && text[at + 1] == u'}') {
                            ++at;
                            continue;
                        }
                        break;
                    }
                }
            }
            end = text.find(u';', at);
        }
        const std::size_t stop = end == UStringView::npos ? text.size() : end;
        UString segment(text.substr(i, stop - i));
        UString key =
            equals != UStringView::npos && equals < stop ? platform::trimmed(text.substr(i, equals - i)) : UString();
        if (!platform::trimmed(segment).empty()) segments.emplace_back(std::move(key), std::move(segment));
        i = end == UStringView::npos ? text.size() : end + 1;
    }
    return segments;
}

void addKey(UString& odbc, UStringView key, UStringView value) {
    if (!odbc.empty()) odbc.push_back(u';');
    odbc.append(key);
    odbc.push_back(u'=');
    odbc.append(odbcValue(value));
}

UString providerName(UStringView provider) {
    return platform::upperCase(platform::trimmed(provider.substr(0, provider.find(u'.'))));
}

bool isSqlServerProvider(const UString& name) {
    return name == u"SQLOLEDB" || name.starts_with(u"SQLNCLI") || name.starts_with(u"MSOLEDBSQL");
}

UString sqlServer(const Pairs& pairs) {
    UString odbc = u"Driver={ODBC Driver 17 for SQL Server}";
    if (const auto server = lastValue(pairs, u"Data Source")) addKey(odbc, u"Server", *server);
    if (const auto database = lastValue(pairs, u"Initial Catalog")) addKey(odbc, u"Database", *database);
    const auto security = lastValue(pairs, u"Integrated Security");
    if (security && platform::sameText(platform::trimmed(*security), u"SSPI")) {
        odbc.append(u";Trusted_Connection=yes");
        return odbc;
    }
    if (const auto user = lastValue(pairs, u"User ID")) addKey(odbc, u"UID", *user);
    if (const auto password = lastValue(pairs, u"Password")) addKey(odbc, u"PWD", *password);
    return odbc;
}

UString odbcOverOleDb(const Pairs& pairs) {
    const auto extended = lastValue(pairs, u"Extended Properties");
    const auto user = lastValue(pairs, u"User ID");
    const auto password = lastValue(pairs, u"Password");
    UString odbc;
    if (extended && !platform::trimmed(*extended).empty()) {
        for (const auto& [key, segment] : splitOdbc(*extended)) {
            const bool replaced =
                (user && platform::sameText(key, u"UID")) || (password && platform::sameText(key, u"PWD"));
            if (replaced) continue;
            if (!odbc.empty()) odbc.push_back(u';');
            odbc.append(segment);
        }
    } else if (const auto dsn = lastValue(pairs, u"Data Source")) {
        addKey(odbc, u"DSN", *dsn);
    }
    if (user) addKey(odbc, u"UID", *user);
    if (password) addKey(odbc, u"PWD", *password);
    return odbc;
}

}  // namespace

UString odbcConnectionString(UStringView oleDbConnectionString) {
    const Pairs pairs = parseOleDb(oleDbConnectionString);
    const auto provider = lastValue(pairs, u"Provider");
    if (!provider) return UString(oleDbConnectionString);
    const UString name = providerName(*provider);
    if (isSqlServerProvider(name)) return sqlServer(pairs);
    if (name == u"MSDASQL") return odbcOverOleDb(pairs);
    throw platform::Error(u"Provider cannot be found. It may not be properly installed.");
}

}  // namespace data
