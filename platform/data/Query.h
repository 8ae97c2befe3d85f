// A query in the shape of the platform's ADO query component, over ODBC.
//
// The SQL is a list of lines with ":name" parameters (see SqlParameters.h). Open runs it and reads the whole
// result into memory: the program's queries return a handful of rows, and holding them makes the row count,
// moving backwards and Locate exact on every driver, leaves no cursor open on the connection (so several queries
// can share one connection on any server), and lets the connection's transactions end at any time.
//
// Editing follows ADO's optimistic locking with every column as the criterion: Post of an edited row runs
//   UPDATE <table> SET <changed columns> = ? WHERE <every column read> = ? (IS NULL for a null)
// against the single table of the SELECT, with the values read as parameters. When the row is no longer there as
// it was read, the post fails with ADO's message "Row cannot be located for updating. Some values may have been
// changed since it was last read." and nothing is written. Post of an appended row runs INSERT with the fields
// that were set (the others keep the table's defaults, which are not read back into the row).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Error.h"
#include "platform/data/Field.h"
#include "platform/data/Parameter.h"
#include "platform/data/SqlLines.h"
#include "platform/data/SqlParameters.h"

namespace data {

class Connection;

// Read-only queries cannot be edited; optimistic ones (the platform's default) can.
enum class LockType { ReadOnly, Optimistic };

enum class DataSetState { Inactive, Browse, Edit, Insert };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;  // a text key matches the beginning of the field's text
};

class Query : public platform::Component {
public:
    explicit Query(platform::Component* owner = nullptr, UString name = {});
    ~Query() override;

    UString className() const override { return u"TADOQuery"; }

    // Changing the connection closes the query.
    Connection* connection() const { return connection_; }
    void setConnection(Connection* connection);

    LockType lockType() const { return lockType_; }
    void setLockType(LockType lockType);  // closes the query: the rows read were read for the old lock type

    SqlLines SQL;

    // Parameters by name, without regard to case. ParamByName raises platform::Error "Parameter 'x' not found".
    // The parameters follow the SQL: a parameter keeps its value while its name stays in the text.
    Parameter& ParamByName(UStringView name);
    Parameter* FindParam(UStringView name);
    std::size_t ParamCount() const { return params_.size(); }
    Parameter& Params(std::size_t index) { return *params_.at(index); }

    // Runs the SQL and reads its rows; the query stays closed when that fails. Open on an open query does nothing.
    // Raises platform::Error with the driver's message, "Missing Connection or ConnectionString" without a
    // connection, "Operation is not allowed when the object is closed." when the connection is not open, and
    // "CommandText does not return a result set" for a statement without rows.
    void Open();
    // Closes the query; a row being edited or appended is dropped.
    void Close();
    // Runs the SQL as a statement; returns the number of rows it changed as the driver reports it (-1 when the
    // driver cannot tell or the statement returned rows, which are not kept).
    long long ExecSQL();
    bool Active() const { return state_ != DataSetState::Inactive; }
    DataSetState State() const { return state_; }

    // Navigation as the platform's datasets move: after Open and First the first row is current and Bof is true;
    // Next on the last row sets Eof and stays there; Prior on the first sets Bof; an empty result has both set.
    // Moving while a row is edited or appended posts it first (or drops it when nothing was set). All of these,
    // and RecordCount, raise "Cannot perform this operation on a closed dataset" on a closed query.
    int RecordCount() const;
    int RecNo() const;  // 1 for the first row; 0 when there is none
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const;
    bool Bof() const;

    // Fields by name without regard to case; FieldByName raises "Field 'X' not found".
    std::size_t FieldCount() const { return fields_.size(); }
    Field& Fields(std::size_t index) { return *fields_.at(index); }
    Field& FieldByName(UStringView name);
    Field* FindField(UStringView name);

    // Finds the first row whose fields equal the key values and makes it current; false (and the current row
    // unchanged) when there is none. `keyFields` names one field or several separated by ";", with one value each.
    // A null key matches a null field; numbers, date-times and booleans compare by value when the field holds the
    // same kind of value, everything else by the text forms (the options apply to those).
    bool Locate(UStringView keyFields, const Variant& keyValue, LocateOptions options = {});
    bool Locate(UStringView keyFields, const std::vector<Variant>& keyValues, LocateOptions options = {});

    // Editing (see above). Edit and Append raise "Cannot modify a read-only dataset" for a read-only query and
    // "Insufficient base table information for updating or refreshing." when the SELECT does not read a single
    // table; Edit raises "Cannot perform this operation on an empty dataset" when there is no row. Post does
    // nothing in browse state; when it fails, the query stays in its edit state so that the caller can Cancel.
    void Edit();
    void Append();
    void Post();
    void Cancel();

private:
    friend class Connection;
    friend class Field;

    const Variant& currentValue(std::size_t index) const;
    void setFieldValue(std::size_t index, const Variant& value);

    void sqlChanged();
    platform::Error datasetError(UStringView message) const;
    Connection& openConnection() const;
    void requireActive() const;
    void requireModifiable();
    void checkBrowseMode();
    bool matches(const Variant& value, const Variant& key, LocateOptions options) const;
    void postEdit();
    void postInsert();
    // In Edit and Insert state: one value and one "set" flag for each field.
    bool bufferFitsFields() const;

    Connection* connection_ = nullptr;
    LockType lockType_ = LockType::Optimistic;
    ParsedSql parsed_;
    std::vector<std::unique_ptr<Parameter>> params_;

    DataSetState state_ = DataSetState::Inactive;
    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<std::vector<Variant>> rows_;
    std::size_t current_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    std::optional<UString> table_;  // the table edits go to, found at Edit or Append
    std::vector<Variant> buffer_;   // the row being edited or appended
    std::vector<bool> modified_;    // which of its fields were set
};

}  // namespace data
