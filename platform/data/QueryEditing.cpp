// Edit, Append, Post and Cancel of Query: ADO's optimistic locking over the single table of the SELECT.
#include <algorithm>

#include "platform/Assert.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/RowStatements.h"
#include "platform/data/SingleTable.h"
#include "platform/data/StatementScope.h"
#include "platform/data/odbc/OdbcStatement.h"

namespace data {

namespace {

// ADO's messages: the message boxes recognise and rewrite the first one word for word.
constexpr const char16_t* kRowNotFound =
    u"Row cannot be located for updating. Some values may have been changed since it was last read.";
constexpr const char16_t* kNoKeyColumns = u"Insufficient key column information for updating or refreshing.";
constexpr const char16_t* kNoBaseTable = u"Insufficient base table information for updating or refreshing.";
// The platform's dataset messages.
constexpr const char16_t* kReadOnly = u"Cannot modify a read-only dataset";
constexpr const char16_t* kEmpty = u"Cannot perform this operation on an empty dataset";
constexpr const char16_t* kNotEditing = u"Dataset not in edit or insert mode";

std::vector<RowColumn> rowColumns(Query& query) {
    std::vector<RowColumn> columns;
    for (std::size_t i = 0; i < query.FieldCount(); ++i) {
        const Field& field = query.Fields(i);
        columns.push_back({field.ColumnName(), field.DataType(), field.comparable()});
    }
    return columns;
}

}  // namespace

void Query::requireModifiable() {
    if (lockType_ == LockType::ReadOnly) throw datasetError(kReadOnly);
    if (!table_) table_ = singleTableOf(SQL.Text());
    if (!table_) throw platform::Error(kNoBaseTable);
}

void Query::checkBrowseMode() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    // As the platform's datasets do when the user moves away from a row: keep what was set, drop an untouched row.
    if (std::find(modified_.begin(), modified_.end(), true) != modified_.end()) {
        Post();
    } else {
        Cancel();
    }
}

void Query::Edit() {
    requireActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
    requireModifiable();
    if (rows_.empty()) throw datasetError(kEmpty);
    KF_ASSERT(current_ < rows_.size());
    buffer_ = rows_[current_];
    modified_.assign(fields_.size(), false);
    state_ = DataSetState::Edit;
}

void Query::Append() {
    requireActive();
    checkBrowseMode();
    requireModifiable();
    buffer_.assign(fields_.size(), Variant());
    modified_.assign(fields_.size(), false);
    state_ = DataSetState::Insert;
}

void Query::setFieldValue(std::size_t index, const Variant& value) {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) throw datasetError(kNotEditing);
    KF_ASSERT(bufferFitsFields() && index < fields_.size());
    const Field& field = *fields_[index];
    buffer_[index] = convertTo(value, field.DataType(), field.FieldName());
    modified_[index] = true;
}

void Query::Post() {
    requireActive();
    if (state_ == DataSetState::Edit) postEdit();
    if (state_ == DataSetState::Insert) postInsert();
}

void Query::Cancel() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    buffer_.clear();
    modified_.clear();
    state_ = DataSetState::Browse;
}

bool Query::bufferFitsFields() const {
    return buffer_.size() == fields_.size() && modified_.size() == fields_.size();
}

void Query::postEdit() {
    KF_ASSERT(bufferFitsFields() && current_ < rows_.size());
    if (std::find(modified_.begin(), modified_.end(), true) == modified_.end()) {
        Cancel();  // nothing set, nothing to write
        return;
    }
    Connection& connection = openConnection();
    const UString& quote = connection.identifierQuote();
    const std::vector<RowColumn> columns = rowColumns(*this);
    const std::optional<Statement> criteria =
        rowCriteria(columns, rows_[current_], quote, connection.storesDateTimesAsText());
    if (!criteria) throw platform::Error(kNoKeyColumns);

    StatementScope scope(connection, StatementKind::Write);
    {
        // Counting first keeps an UPDATE from changing two identical rows at once: the row read must be the only
        // one that still holds those values.
        const odbc::StatementResult counted =
            odbc::execute(connection.nativeHandle(), countStatement(*table_, *criteria), connection.CommandTimeout());
        const std::int64_t found = counted.rows.empty() ? 0 : toInteger(counted.rows.front().front(), u"COUNT");
        if (found == 0) throw platform::Error(kRowNotFound);
        if (found > 1) throw platform::Error(kNoKeyColumns);
        const odbc::StatementResult updated = odbc::execute(
            connection.nativeHandle(), updateStatement(*table_, columns, buffer_, modified_, *criteria, quote),
            connection.CommandTimeout());
        // Another client may have changed the row between the count and the update.
        if (updated.rowsAffected == 0) throw platform::Error(kRowNotFound);
        if (updated.rowsAffected > 1) throw platform::Error(kNoKeyColumns);
    }
    scope.succeeded();
    rows_[current_] = std::move(buffer_);
    buffer_.clear();
    modified_.clear();
    state_ = DataSetState::Browse;
}

void Query::postInsert() {
    KF_ASSERT(bufferFitsFields());
    Connection& connection = openConnection();
    const std::vector<RowColumn> columns = rowColumns(*this);
    StatementScope scope(connection, StatementKind::Write);
    odbc::execute(connection.nativeHandle(),
                  insertStatement(*table_, columns, buffer_, modified_, connection.identifierQuote()),
                  connection.CommandTimeout());
    scope.succeeded();
    rows_.push_back(std::move(buffer_));
    buffer_.clear();
    modified_.clear();
    current_ = rows_.size() - 1;
    bof_ = eof_ = false;
    state_ = DataSetState::Browse;
}

}  // namespace data
