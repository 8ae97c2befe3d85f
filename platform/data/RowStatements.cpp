#include "platform/data/RowStatements.h"

namespace data {

using platform::UString;
using platform::UStringView;

UString quoteIdentifier(UStringView name, UStringView quote) {
    if (quote.empty()) return UString(name);
    UString quoted(quote);
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name.substr(i, quote.size()) == quote) quoted.append(quote);
        quoted.push_back(name[i]);
    }
    quoted.append(quote);
    return quoted;
}

std::optional<Statement> rowCriteria(const std::vector<RowColumn>& columns, const std::vector<Variant>& original,
                                     UStringView quote, bool dateTimesAsText) {
    Statement criteria;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i].comparable) continue;
        if (!criteria.sql.empty()) criteria.sql.append(u" AND ");
        const UString column = quoteIdentifier(columns[i].name, quote);
        if (original[i].isNull()) {
            criteria.sql.append(column + u" IS NULL");
            continue;
        }
        if (dateTimesAsText && columns[i].type == FieldType::DateTime) {
            criteria.sql.append(u"strftime('%Y-%m-%d %H:%M:%f', " + column + u") = strftime('%Y-%m-%d %H:%M:%f', ?)");
        } else {
            criteria.sql.append(column + u" = ?");
        }
        criteria.arguments.push_back({columns[i].type, original[i]});
    }
    if (criteria.sql.empty()) return std::nullopt;
    return criteria;
}

Statement countStatement(UStringView table, const Statement& criteria) {
    return Statement{u"SELECT COUNT(*) FROM " + UString(table) + u" WHERE " + criteria.sql, criteria.arguments};
}

Statement updateStatement(UStringView table, const std::vector<RowColumn>& columns, const std::vector<Variant>& values,
                          const std::vector<bool>& modified, const Statement& criteria, UStringView quote) {
    Statement update{u"UPDATE " + UString(table) + u" SET ", {}};
    bool first = true;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!modified[i]) continue;
        if (!first) update.sql.append(u", ");
        first = false;
        update.sql.append(quoteIdentifier(columns[i].name, quote) + u" = ?");
        update.arguments.push_back({columns[i].type, values[i]});
    }
    update.sql.append(u" WHERE " + criteria.sql);
    update.arguments.insert(update.arguments.end(), criteria.arguments.begin(), criteria.arguments.end());
    return update;
}

Statement insertStatement(UStringView table, const std::vector<RowColumn>& columns, const std::vector<Variant>& values,
                          const std::vector<bool>& modified, UStringView quote) {
    Statement insert{u"INSERT INTO " + UString(table), {}};
    UString names;
    UString markers;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!modified[i]) continue;
        if (!names.empty()) {
            names.append(u", ");
            markers.append(u", ");
        }
        names.append(quoteIdentifier(columns[i].name, quote));
        markers.push_back(u'?');
        insert.arguments.push_back({columns[i].type, values[i]});
    }
    insert.sql.append(names.empty() ? u" DEFAULT VALUES" : u" (" + names + u") VALUES (" + markers + u")");
    return insert;
}

}  // namespace data
