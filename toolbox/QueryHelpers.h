// Ad-hoc queries on the record connection and the restart of a connection's transaction. The program keeps its
// connections inside an open transaction: readers begin one when none is open, writers commit their own.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/Text.h"

namespace data {
class Connection;
class Query;
}  // namespace data

namespace toolbox {

using platform::UString;

// A new open query of `sql` on the record connection (the toolbox query's), editable with optimistic locking when
// `editable`, read-only otherwise; nothing when it failed, after showing "Det gick inte att utföra SQL-frågan:" with
// the SQL and the error's message. A transaction is begun when none is open and left open: committing what the
// caller changes is the caller's business. A failure rolls nothing back.
std::unique_ptr<data::Query> MVOpenQuery(const UString& sql, bool editable);
// As above, with text values bound to the SQL's ":name" parameters (name without the colon, value) before it
// runs, so that a value read from elsewhere never becomes part of the statement.
using TextParameters = std::vector<std::pair<UString, UString>>;
std::unique_ptr<data::Query> MVOpenQuery(const UString& sql, bool editable, const TextParameters& parameters);

// Closes the open queries of `connection` among the application's forms' components and counts them, clears the
// reopen mark (tag 1) of its closed ones, rolls back its transaction and begins a new one, then opens again the
// queries that carry the mark. Returns the number closed. A failure is shown as "Det gick inte att starta om
// transaktionen!" with the error's message, and the restart goes on.
int MVRestartTransaction(data::Connection& connection);

}  // namespace toolbox
