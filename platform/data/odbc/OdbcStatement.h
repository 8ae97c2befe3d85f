// Runs one SQL statement with bound parameters on an ODBC connection and reads its whole result.
#pragma once

#include <vector>

#include "platform/data/Statement.h"
#include "platform/data/Variant.h"
#include "platform/data/odbc/OdbcApi.h"

namespace data::odbc {

struct ResultColumn {
    platform::UString name;  // as the driver names it
    FieldType type;
    // Whether the column may stand in "column = ?" of a WHERE clause: the driver says it can be compared (long
    // legacy text types of some servers can only be searched with LIKE), and it is not binary or a bare time of
    // day, which this layer does not read back exactly.
    bool comparable;
};

struct StatementResult {
    bool hasColumns = false;  // the statement produced a result set (possibly empty)
    std::vector<ResultColumn> columns;
    std::vector<std::vector<Variant>> rows;
    long long rowsAffected = 0;  // for a statement without a result set; -1 when the driver cannot tell
};

// Runs the statement on `connection` and reads every row of its first result set into memory. The statement
// handle lives only for this call. The statement may wait at most `timeoutSeconds` (0: no limit) where the driver
// can bound it. Raises platform::Error with the driver's message.
StatementResult execute(SQLHDBC connection, const Statement& statement, int timeoutSeconds);

}  // namespace data::odbc
