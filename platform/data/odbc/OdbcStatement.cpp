#include "platform/data/odbc/OdbcStatement.h"

#include <limits>

#include "platform/data/odbc/OdbcHandle.h"

namespace data::odbc {
namespace {

// The C type a column is read as.
enum class Fetch { Text, Integer, Float, Timestamp, Time, Bit };

struct ColumnPlan {
    Fetch fetch;
    FieldType type;
    bool exact;  // read back exactly as stored, so it can be compared with what was read
};

ColumnPlan planFor(SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT digits) {
    switch (sqlType) {
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
            return {Fetch::Integer, FieldType::Integer, true};
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            if (digits == 0 && size <= 18) return {Fetch::Integer, FieldType::Integer, true};
            return {Fetch::Float, FieldType::Float, true};
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return {Fetch::Float, FieldType::Float, true};
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
        case SQL_DATE:
        case SQL_TIMESTAMP:
            return {Fetch::Timestamp, FieldType::DateTime, true};
        case SQL_TYPE_TIME:
        case SQL_TIME:
        case -154:  // SQL Server's time(n)
            return {Fetch::Time, FieldType::DateTime, false};
        case SQL_BIT:
            return {Fetch::Bit, FieldType::Boolean, true};
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            // Read as the driver's text (hexadecimal) form: shown, never compared or written back.
            return {Fetch::Text, FieldType::Text, false};
        default:
            return {Fetch::Text, FieldType::Text, true};
    }
}

Variant readText(const Handle& statement, SQLUSMALLINT column) {
    platform::UString text;
    SQLWCHAR buffer[2048];
    constexpr std::size_t capacity = sizeof buffer / sizeof(SQLWCHAR) - 1;  // one for the terminating zero
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN result = SQLGetData(statement.get(), column, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
        if (result == SQL_NO_DATA) break;
        check(result, statement, u"SQLGetData");
        if (indicator == SQL_NULL_DATA) return {};
        const bool more =
            indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR) > capacity;
        const std::size_t chars = more ? capacity : static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR);
        text.append(utf16(buffer), chars);
        if (result == SQL_SUCCESS || !more) break;
    }
    return text;
}

template <class T>
bool readFixed(const Handle& statement, SQLUSMALLINT column, SQLSMALLINT cType, T& value) {
    SQLLEN indicator = 0;
    check(SQLGetData(statement.get(), column, cType, &value, sizeof value, &indicator), statement, u"SQLGetData");
    return indicator != SQL_NULL_DATA;
}

Variant readValue(const Handle& statement, SQLUSMALLINT column, Fetch fetch) {
    switch (fetch) {
        case Fetch::Text:
            return readText(statement, column);
        case Fetch::Integer: {
            SQLBIGINT value = 0;
            if (!readFixed(statement, column, SQL_C_SBIGINT, value)) return {};
            return static_cast<long long>(value);
        }
        case Fetch::Float: {
            double value = 0;
            if (!readFixed(statement, column, SQL_C_DOUBLE, value)) return {};
            return value;
        }
        case Fetch::Timestamp: {
            SQL_TIMESTAMP_STRUCT value{};
            if (!readFixed(statement, column, SQL_C_TYPE_TIMESTAMP, value)) return {};
            return Timestamp{value.year,   value.month,  value.day,     value.hour,
                             value.minute, value.second, value.fraction};
        }
        case Fetch::Time: {
            // Read as a time of its own: asked for a timestamp, drivers put today's date in front of it.
            SQL_TIME_STRUCT value{};
            if (!readFixed(statement, column, SQL_C_TYPE_TIME, value)) return {};
            return Timestamp{1899, 12, 30, value.hour, value.minute, value.second, 0};
        }
        case Fetch::Bit: {
            unsigned char value = 0;
            if (!readFixed(statement, column, SQL_C_BIT, value)) return {};
            return value != 0;
        }
    }
    return {};
}

// The buffers of one bound parameter; they must stay where they are until the statement has run.
struct Slot {
    platform::UString text;
    SQLBIGINT integer = 0;
    SQLINTEGER smallInteger = 0;
    double real = 0;
    SQL_TIMESTAMP_STRUCT stamp{};
    unsigned char bit = 0;
    SQLLEN indicator = 0;
};

// The fractional digits a timestamp parameter needs: none for whole seconds, milliseconds as a rule, more only
// when the value has them. Servers that check the precision refuse more digits than their column holds, and
// SQLite, which keeps date-times as text, compares the text the driver writes: "00:00:00" is not "00:00:00.000".
SQLSMALLINT fractionDigits(std::uint32_t nanoseconds) {
    if (nanoseconds == 0) return 0;
    if (nanoseconds % 1'000'000 == 0) return 3;
    if (nanoseconds % 1000 == 0) return 6;
    return 9;
}

void bind(const Handle& statement, SQLUSMALLINT number, const Argument& argument, Slot& slot) {
    const bool isNull = argument.value.isNull();
    const FieldType type = isNull ? argument.type : argument.value.type();
    slot.indicator = isNull ? SQL_NULL_DATA : 0;
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN columnSize = 0;
    SQLSMALLINT digits = 0;
    SQLPOINTER buffer = nullptr;
    SQLLEN bufferLength = 0;
    switch (type) {
        case FieldType::Integer: {
            const std::int64_t value = isNull ? 0 : toInteger(argument.value, u"");
            if (value >= std::numeric_limits<SQLINTEGER>::min() && value <= std::numeric_limits<SQLINTEGER>::max()) {
                slot.smallInteger = static_cast<SQLINTEGER>(value);
                cType = SQL_C_SLONG;
                sqlType = SQL_INTEGER;
                columnSize = 10;
                buffer = &slot.smallInteger;
            } else {
                slot.integer = value;
                cType = SQL_C_SBIGINT;
                sqlType = SQL_BIGINT;
                columnSize = 19;
                buffer = &slot.integer;
            }
            break;
        }
        case FieldType::Float:
            slot.real = isNull ? 0.0 : toFloat(argument.value, u"");
            cType = SQL_C_DOUBLE;
            sqlType = SQL_DOUBLE;
            columnSize = 15;
            buffer = &slot.real;
            break;
        case FieldType::DateTime: {
            Timestamp value;
            if (!isNull) value = std::get<Timestamp>(argument.value.storage());
            slot.stamp = SQL_TIMESTAMP_STRUCT{static_cast<SQLSMALLINT>(value.year),
                                              static_cast<SQLUSMALLINT>(value.month),
                                              static_cast<SQLUSMALLINT>(value.day),
                                              static_cast<SQLUSMALLINT>(value.hour),
                                              static_cast<SQLUSMALLINT>(value.minute),
                                              static_cast<SQLUSMALLINT>(value.second),
                                              value.nanoseconds};
            cType = SQL_C_TYPE_TIMESTAMP;
            sqlType = SQL_TYPE_TIMESTAMP;
            digits = fractionDigits(value.nanoseconds);
            columnSize = digits == 0 ? 19 : 20 + static_cast<SQLULEN>(digits);
            buffer = &slot.stamp;
            break;
        }
        case FieldType::Boolean:
            slot.bit = !isNull && std::get<bool>(argument.value.storage()) ? 1 : 0;
            cType = SQL_C_BIT;
            sqlType = SQL_BIT;
            columnSize = 1;
            buffer = &slot.bit;
            break;
        case FieldType::Text:
        case FieldType::Unknown:
            slot.text = toText(argument.value);
            columnSize = std::max<SQLULEN>(1, slot.text.size());
            // Past 4000 characters servers want the long type (SQL Server's nvarchar tops out there).
            if (slot.text.size() > 4000) sqlType = SQL_WLONGVARCHAR;
            buffer = wide(slot.text);
            bufferLength = static_cast<SQLLEN>(slot.text.size() * sizeof(SQLWCHAR));
            if (!isNull) slot.indicator = bufferLength;
            break;
    }
    check(SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, cType, sqlType, columnSize, digits, buffer,
                           bufferLength, &slot.indicator),
          statement, u"SQLBindParameter");
}

ResultColumn describe(const Handle& statement, SQLUSMALLINT column, ColumnPlan& plan) {
    SQLWCHAR name[512] = {};
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT sqlType = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    check(SQLDescribeColW(statement.get(), column, name, sizeof name / sizeof(SQLWCHAR), &nameLength, &sqlType, &size,
                          &digits, &nullable),
          statement, u"SQLDescribeColW");
    plan = planFor(sqlType, size, digits);
    SQLLEN searchable = SQL_PRED_SEARCHABLE;  // a driver that cannot tell is trusted to compare
    SQLColAttributeW(statement.get(), column, SQL_DESC_SEARCHABLE, nullptr, 0, nullptr, &searchable);
    const bool comparable = plan.exact && (searchable == SQL_PRED_BASIC || searchable == SQL_PRED_SEARCHABLE);
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(nameLength, 0)),
                                                     sizeof name / sizeof(SQLWCHAR) - 1);
    return ResultColumn{platform::UString(utf16(name), length), plan.type, comparable};
}

}  // namespace

StatementResult execute(SQLHDBC connection, const Statement& toRun, int timeoutSeconds) {
    const std::vector<Argument>& arguments = toRun.arguments;
    Handle statement(SQL_HANDLE_STMT, connection);
    // A driver without statement time-outs refuses or changes this; its statements then wait as the driver waits
    // (SQLite's is bounded by its busy time-out instead, see Connection).
    SQLSetStmtAttrW(statement.get(), SQL_ATTR_QUERY_TIMEOUT,
                    reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeoutSeconds)), 0);
    std::vector<Slot> slots(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        bind(statement, static_cast<SQLUSMALLINT>(i + 1), arguments[i], slots[i]);
    }
    platform::UString text = toRun.sql;
    const SQLRETURN executed = SQLExecDirectW(statement.get(), wide(text), SQL_NTS);
    StatementResult result;
    if (executed == SQL_NO_DATA) return result;  // a searched UPDATE or DELETE that met no row
    check(executed, statement, u"SQLExecDirectW");

    SQLSMALLINT columnCount = 0;
    check(SQLNumResultCols(statement.get(), &columnCount), statement, u"SQLNumResultCols");
    if (columnCount == 0) {
        SQLLEN affected = -1;
        check(SQLRowCount(statement.get(), &affected), statement, u"SQLRowCount");
        result.rowsAffected = affected;
        return result;
    }

    result.hasColumns = true;
    std::vector<ColumnPlan> plans(static_cast<std::size_t>(columnCount));
    for (SQLUSMALLINT c = 1; c <= columnCount; ++c) result.columns.push_back(describe(statement, c, plans[c - 1]));
    for (;;) {
        const SQLRETURN fetched = SQLFetch(statement.get());
        if (fetched == SQL_NO_DATA) break;
        check(fetched, statement, u"SQLFetch");
        std::vector<Variant>& row = result.rows.emplace_back();
        row.reserve(plans.size());
        for (SQLUSMALLINT c = 1; c <= columnCount; ++c) row.push_back(readValue(statement, c, plans[c - 1].fetch));
    }
    return result;
}

}  // namespace data::odbc
