#include "platform/data/SqlParameters.h"

#include <algorithm>

#include "platform/data/SqlScanner.h"

namespace data {

ParsedSql parseParameters(platform::UStringView sql) {
    ParsedSql parsed;
    for (const SqlSpan& span : scanSql(sql)) {
        if (span.kind != SqlSpanKind::Code) {
            parsed.odbcText.append(sql.substr(span.begin, span.end - span.begin));
            continue;
        }
        std::size_t i = span.begin;
        while (i < span.end) {
            if (sql[i] != u':') {
                parsed.odbcText.push_back(sql[i++]);
                continue;
            }
            if (i + 1 < span.end && sql[i + 1] == u':') {
                parsed.odbcText.append(u"::");
                i += 2;
                continue;
            }
            std::size_t end = i + 1;
            while (end < span.end && isSqlNameChar(sql[end])) ++end;
            if (end == i + 1) {  // a lone colon
                parsed.odbcText.push_back(sql[i++]);
                continue;
            }
            platform::UString name(sql.substr(i + 1, end - i - 1));
            const bool known = std::any_of(parsed.names.begin(), parsed.names.end(),
                                           [&](const platform::UString& n) { return platform::sameText(n, name); });
            if (!known) parsed.names.push_back(name);
            parsed.markers.push_back(std::move(name));
            parsed.odbcText.push_back(u'?');
            i = end;
        }
    }
    return parsed;
}

}  // namespace data
