#include "toolbox/MaskedConnectionString.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/data/ConnectionStringPairs.h"

namespace toolbox {

namespace {

using platform::UString;
using platform::UStringView;
using Span = std::pair<std::size_t, std::size_t>;  // [first, second) of the text

bool isPasswordKey(UStringView key) {
    return platform::sameText(key, u"Pwd") || platform::sameText(key, u"Password");
}

// The values of the password keys among `pairs`; an empty one has nothing to hide, and seeing that it is empty
// helps whoever reads the message.
void addPasswordValues(const std::vector<data::ConnectionStringPair>& pairs, UStringView text,
                       std::vector<Span>& spans) {
    for (const data::ConnectionStringPair& pair : pairs) {
        const UStringView value = text.substr(pair.valueBegin, pair.valueEnd - pair.valueBegin);
        if (isPasswordKey(pair.key) && !platform::trimmed(value).empty())
            spans.emplace_back(pair.valueBegin, pair.valueEnd);
    }
}

}  // namespace

UString maskedConnectionString(UStringView connectionString) {
    // The string may be an ODBC or an OLE DB one, and the two read enclosed values differently (braces, quotes), so
    // a value that one of them encloses may hold what the other takes for a password. Whatever either reading
    // takes for a password's value is hidden.
    std::vector<Span> spans;
    addPasswordValues(data::oleDbPairs(connectionString), connectionString, spans);
    addPasswordValues(data::odbcPairs(connectionString), connectionString, spans);
    std::sort(spans.begin(), spans.end());

    UString shown;
    std::size_t at = 0;
    for (std::size_t i = 0; i < spans.size();) {
        const std::size_t first = spans[i].first;
        std::size_t last = spans[i].second;
        for (++i; i < spans.size() && spans[i].first <= last; ++i) last = std::max(last, spans[i].second);
        shown.append(connectionString.substr(at, first - at));
        shown.append(kMaskedPassword);
        at = last;
    }
    shown.append(connectionString.substr(at));
    return shown;
}

}  // namespace toolbox
