#include "platform/data/Query.h"

#include <algorithm>

#include "platform/Assert.h"
#include "platform/data/Connection.h"
#include "platform/data/SqlScanner.h"
#include "platform/data/StatementScope.h"
#include "platform/data/odbc/OdbcStatement.h"

namespace data {

namespace {

// The platform's texts for these misuses, so that a message box reads as it always has.
constexpr const char16_t* kMissingConnection = u"Missing Connection or ConnectionString";
constexpr const char16_t* kNoResultSet = u"CommandText does not return a result set";
constexpr const char16_t* kClosedDataSet = u"Cannot perform this operation on a closed dataset";

// The statement of `parsed` with the current values of the query's parameters.
Statement boundStatement(const ParsedSql& parsed, Query& query) {
    Statement statement{parsed.odbcText, {}};
    for (const UString& marker : parsed.markers) {
        const Parameter& parameter = query.ParamByName(marker);
        statement.arguments.push_back({parameter.DataType(), parameter.Value()});
    }
    return statement;
}

odbc::StatementResult run(Connection& connection, const Statement& statement, StatementKind kind) {
    StatementScope scope(connection, kind);
    odbc::StatementResult result = odbc::execute(connection.nativeHandle(), statement, connection.CommandTimeout());
    scope.succeeded();
    return result;
}

}  // namespace

Query::Query(platform::Component* owner, UString name)
    : platform::Component(owner, std::move(name)), SQL([this] { sqlChanged(); }) {}

Query::~Query() {
    setConnection(nullptr);
}

void Query::setConnection(Connection* connection) {
    if (connection == connection_) return;
    Close();
    if (connection_ != nullptr) connection_->detach(*this);
    connection_ = connection;
    if (connection_ != nullptr) connection_->attach(*this);
}

void Query::setLockType(LockType lockType) {
    if (lockType == lockType_) return;
    Close();
    lockType_ = lockType;
}

void Query::sqlChanged() {
    Close();
    parsed_ = parseParameters(SQL.Text());
    std::vector<std::unique_ptr<Parameter>> params;
    for (const UString& name : parsed_.names) {
        const auto kept = std::find_if(params_.begin(), params_.end(),
                                       [&](const auto& p) { return p && platform::sameText(p->Name(), name); });
        params.push_back(kept != params_.end() ? std::move(*kept) : std::make_unique<Parameter>(name));
    }
    params_ = std::move(params);
}

platform::Error Query::datasetError(UStringView message) const {
    // The platform names the component in front of its own dataset messages.
    if (name().empty()) return platform::Error(UString(message));
    return platform::Error(name() + u": " + UString(message));
}

Parameter* Query::FindParam(UStringView name) {
    const auto found = std::find_if(params_.begin(), params_.end(),
                                    [&](const auto& p) { return platform::sameText(p->Name(), name); });
    return found == params_.end() ? nullptr : found->get();
}

Parameter& Query::ParamByName(UStringView name) {
    if (Parameter* parameter = FindParam(name)) return *parameter;
    throw datasetError(u"Parameter '" + UString(name) + u"' not found");
}

Connection& Query::openConnection() const {
    if (connection_ == nullptr) throw datasetError(kMissingConnection);
    connection_->checkConnected();
    return *connection_;
}

void Query::Open() {
    if (Active()) return;
    Connection& connection = openConnection();
    const StatementKind kind = isSelect(parsed_.odbcText) ? StatementKind::Read : StatementKind::Write;
    odbc::StatementResult result = run(connection, boundStatement(parsed_, *this), kind);
    if (!result.hasColumns) throw datasetError(kNoResultSet);

    std::vector<std::unique_ptr<Field>> fields;
    for (std::size_t i = 0; i < result.columns.size(); ++i) {
        const odbc::ResultColumn& column = result.columns[i];
        UString fieldName = column.name;
        const auto taken = [&](const UString& candidate) {
            return std::any_of(fields.begin(), fields.end(),
                               [&](const auto& f) { return platform::sameText(f->FieldName(), candidate); });
        };
        for (int n = 1; taken(fieldName); ++n) fieldName = column.name + u"_" + platform::intToText(n);
        fields.push_back(std::unique_ptr<Field>(
            new Field(*this, i, std::move(fieldName), column.name, column.type, column.comparable)));
    }
    fields_ = std::move(fields);
    rows_ = std::move(result.rows);
    KF_ASSERT(std::all_of(rows_.begin(), rows_.end(), [&](const auto& row) { return row.size() == fields_.size(); }));
    table_.reset();
    state_ = DataSetState::Browse;
    current_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
}

void Query::Close() {
    state_ = DataSetState::Inactive;
    fields_.clear();
    rows_.clear();
    buffer_.clear();
    modified_.clear();
    table_.reset();
    current_ = 0;
    bof_ = eof_ = true;
}

long long Query::ExecSQL() {
    Connection& connection = openConnection();
    const odbc::StatementResult result = run(connection, boundStatement(parsed_, *this), StatementKind::Write);
    return result.hasColumns ? -1 : result.rowsAffected;
}

void Query::requireActive() const {
    if (!Active()) throw datasetError(kClosedDataSet);
}

int Query::RecordCount() const {
    requireActive();
    return static_cast<int>(rows_.size());
}

int Query::RecNo() const {
    requireActive();
    return rows_.empty() ? 0 : static_cast<int>(current_) + 1;
}

bool Query::Eof() const {
    requireActive();
    return eof_;
}

bool Query::Bof() const {
    requireActive();
    return bof_;
}

void Query::First() {
    requireActive();
    checkBrowseMode();
    current_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
}

void Query::Last() {
    requireActive();
    checkBrowseMode();
    current_ = rows_.empty() ? 0 : rows_.size() - 1;
    eof_ = true;
    bof_ = rows_.empty();
}

void Query::Next() {
    requireActive();
    checkBrowseMode();
    if (rows_.empty()) return;
    bof_ = false;
    if (current_ + 1 < rows_.size()) {
        ++current_;
        eof_ = false;
    } else {
        eof_ = true;
    }
}

void Query::Prior() {
    requireActive();
    checkBrowseMode();
    if (rows_.empty()) return;
    eof_ = false;
    if (current_ > 0) {
        --current_;
        bof_ = false;
    } else {
        bof_ = true;
    }
}

Field* Query::FindField(UStringView name) {
    const auto found = std::find_if(fields_.begin(), fields_.end(),
                                    [&](const auto& f) { return platform::sameText(f->FieldName(), name); });
    return found == fields_.end() ? nullptr : found->get();
}

Field& Query::FieldByName(UStringView name) {
    if (Field* field = FindField(name)) return *field;
    throw datasetError(u"Field '" + UString(name) + u"' not found");
}

const Variant& Query::currentValue(std::size_t index) const {
    static const Variant null;
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        KF_ASSERT(bufferFitsFields() && index < buffer_.size());
        return buffer_[index];
    }
    if (!Active() || rows_.empty()) return null;
    KF_ASSERT(current_ < rows_.size() && index < rows_[current_].size());
    return rows_[current_][index];
}

bool Query::Locate(UStringView keyFields, const Variant& keyValue, LocateOptions options) {
    return Locate(keyFields, std::vector<Variant>{keyValue}, options);
}

bool Query::Locate(UStringView keyFields, const std::vector<Variant>& keyValues, LocateOptions options) {
    requireActive();
    checkBrowseMode();
    std::vector<std::size_t> columns;
    for (std::size_t start = 0; start <= keyFields.size();) {
        std::size_t end = keyFields.find(u';', start);
        if (end == UStringView::npos) end = keyFields.size();
        columns.push_back(FieldByName(platform::trimmed(keyFields.substr(start, end - start))).index_);
        start = end + 1;
    }
    if (columns.size() != keyValues.size()) {
        throw datasetError(u"Locate needs one key value for each of the fields '" + UString(keyFields) + u"'");
    }
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        bool all = true;
        for (std::size_t k = 0; k < columns.size() && all; ++k)
            all = matches(rows_[row][columns[k]], keyValues[k], options);
        if (all) {
            current_ = row;
            bof_ = eof_ = false;
            return true;
        }
    }
    return false;
}

bool Query::matches(const Variant& value, const Variant& key, LocateOptions options) const {
    if (key.isNull() || value.isNull()) return key.isNull() && value.isNull();
    const FieldType keyType = key.type();
    const FieldType valueType = value.type();
    const auto numeric = [](FieldType t) { return t == FieldType::Integer || t == FieldType::Float; };
    if (numeric(keyType) && numeric(valueType)) {
        if (keyType == FieldType::Integer && valueType == FieldType::Integer)
            return toInteger(key, u"") == toInteger(value, u"");
        return toFloat(key, u"") == toFloat(value, u"");
    }
    if (keyType == FieldType::DateTime && valueType == FieldType::DateTime) {
        return toDateTime(key, u"") == toDateTime(value, u"");
    }
    if (keyType == FieldType::Boolean && valueType == FieldType::Boolean) return key == value;
    UString text = toText(value);
    UString wanted = toText(key);
    if (options.partialKey && text.size() > wanted.size()) text.resize(wanted.size());
    return options.caseInsensitive ? platform::sameText(text, wanted) : text == wanted;
}

}  // namespace data
