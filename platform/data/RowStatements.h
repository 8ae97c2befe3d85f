// The statements that write an edited or appended row back to its table.
//
// The row is found again by every column that was read: "column = ?" with the value read, "column IS NULL" for
// a null, all joined with AND. Columns the server cannot compare with "=" (see ResultColumn::comparable) are left
// out; a row with no comparable column at all cannot be found safely and is refused rather than letting an UPDATE
// without a WHERE clause touch every row. Values always travel as parameters, never inside the SQL text.
#pragma once

#include <optional>
#include <vector>

#include "platform/data/Statement.h"

namespace data {

struct RowColumn {
    platform::UString name;  // as the database names it
    FieldType type;
    bool comparable;
};

// `name` in the server's identifier quotes (a quote inside doubled); unchanged when the server has none.
platform::UString quoteIdentifier(platform::UStringView name, platform::UStringView quote);

// The WHERE condition (without "WHERE") that finds the row holding `original`; nothing when no column can be
// compared. With `dateTimesAsText` (SQLite) date-time columns are compared as SQLite's strftime normalises both
// sides, since the same instant may be stored as "1950-01-01 00:00:00" or "1950-01-01 00:00:00.000".
std::optional<Statement> rowCriteria(const std::vector<RowColumn>& columns, const std::vector<Variant>& original,
                                     platform::UStringView quote, bool dateTimesAsText);

// SELECT COUNT(*) of the rows that `criteria` finds.
Statement countStatement(platform::UStringView table, const Statement& criteria);

// UPDATE of the `modified` columns of `values` in the rows `criteria` finds.
Statement updateStatement(platform::UStringView table, const std::vector<RowColumn>& columns,
                          const std::vector<Variant>& values, const std::vector<bool>& modified,
                          const Statement& criteria, platform::UStringView quote);

// INSERT of the `modified` columns of `values`; DEFAULT VALUES when none was set.
Statement insertStatement(platform::UStringView table, const std::vector<RowColumn>& columns,
                          const std::vector<Variant>& values, const std::vector<bool>& modified,
                          platform::UStringView quote);

}  // namespace data
