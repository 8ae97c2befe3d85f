// The FIELDCOUNTERS statements and steps that the toolbox's reader and writer and the floater's reader
// and number allocation share.
#pragma once

#include <optional>

#include "platform/Text.h"

namespace data {
class Connection;
class Query;
}  // namespace data

namespace toolbox {

using platform::UString;
using platform::UStringView;

// The start of the message shown when a FIELDCOUNTERS value cannot be read; the error's message follows it.
inline constexpr UStringView kCounterReadFailed = u"Det gick inte att hämta värdet!";

// The SQL, the text parameters `tablename` and `fieldname` and the optimistic lock type that the floater's
// counter queries (IniData, lopnrQuery) come with; their rows can be edited and new rows appended.
void prepareFieldCounterQuery(data::Query& query);

// The toolbox query's SQL and parameter types for one FIELDCOUNTERS pair; closes the query.
void setToolboxFieldCounterSql(data::Query& query);

// The connection of a query; raises platform::Error as opening the query would when it has none.
data::Connection& connectionOf(data::Query& query);

// Sets COUNTER of every row of the pair to `value` in one statement on `connection`, inside its open transaction,
// and returns the number of rows changed. With `atMost`, only rows whose COUNTER is null or not above it change:
// rows that another client raised after they were read are left alone, and the caller sees fewer rows changed.
// One statement instead of row-by-row edits, because duplicate rows of a pair may be identical and an edit
// cannot tell identical rows apart.
long long setCounterOfEveryRow(data::Connection& connection, UStringView table, UStringView field, long long value,
                               std::optional<long long> atMost = std::nullopt);

}  // namespace toolbox
