// A column of an open query, read and written through the query's current row.
//
// Fields belong to their query and live from Open to Close: a reference kept across a Close points at nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/data/Variant.h"

namespace data {

class Query;

class Field {
public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    // The name FieldByName finds it by: the column's name, with "_1", "_2"... added when an earlier column of the
    // result has the same name (as the platform names the second of two PATIENTNR columns of a join).
    const UString& FieldName() const { return fieldName_; }
    // The column as the database names it, for the statements that write rows back.
    const UString& ColumnName() const { return columnName_; }
    FieldType DataType() const { return type_; }
    // Whether the column can stand in the "column = value" condition that finds an edited row again.
    bool comparable() const { return comparable_; }

    // The value in the current row: the row being edited or appended while the query is in that state, null when
    // the query has no rows. Reading it as another type converts as toText, toInteger... of Variant.h describe.
    const Variant& Value() const;
    bool IsNull() const { return Value().isNull(); }
    UString AsString() const { return toText(Value()); }
    std::int32_t AsInteger() const;  // raises platform::Error when the value does not fit 32 bits
    std::int64_t AsLargeInt() const { return toInteger(Value(), fieldName_); }
    double AsFloat() const { return toFloat(Value(), fieldName_); }
    TDateTime AsDateTime() const { return toDateTime(Value(), fieldName_); }
    bool AsBoolean() const { return toBoolean(Value(), fieldName_); }

    // Setting a value needs the query in Edit or Append state ("Dataset not in edit or insert mode" otherwise).
    // The value is converted to the field's type, as the platform's typed fields do, so that the row written back
    // carries the column's own type.
    void SetValue(const Variant& value);
    void SetAsString(UStringView value) { SetValue(Variant(value)); }
    void SetAsInteger(long long value) { SetValue(Variant(value)); }
    void SetAsFloat(double value) { SetValue(Variant(value)); }
    void SetAsDateTime(TDateTime value) { SetValue(Variant(value)); }
    void SetAsBoolean(bool value) { SetValue(Variant(value)); }
    void Clear() { SetValue(Variant()); }

private:
    friend class Query;
    Field(Query& query, std::size_t index, UString fieldName, UString columnName, FieldType type, bool comparable)
        : query_(query),
          index_(index),
          fieldName_(std::move(fieldName)),
          columnName_(std::move(columnName)),
          type_(type),
          comparable_(comparable) {}

    Query& query_;
    std::size_t index_;
    UString fieldName_;
    UString columnName_;
    FieldType type_;
    bool comparable_;
};

}  // namespace data
