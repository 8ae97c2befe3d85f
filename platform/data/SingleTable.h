// The table a SELECT reads, when it reads exactly one: the table that editing writes back to.
#pragma once

#include <optional>

#include "platform/Text.h"

namespace data {

// The table after FROM of a SELECT that reads a single table ("SELECT * FROM KUNDER WHERE PERSONNR = ?" gives
// "KUNDER"), as written there, with its schema and quotes ("dbo.KUNDER", "\"My table\""), so that the UPDATE
// names the very table the SELECT read. An alias after it is allowed. Nothing when the statement is not a SELECT,
// reads several tables (a comma or a JOIN after the table), reads from a subquery, or combines SELECTs (UNION,
// INTERSECT, EXCEPT); subqueries elsewhere, as in the WHERE clause, do not count.
std::optional<platform::UString> singleTableOf(platform::UStringView select);

}  // namespace data
