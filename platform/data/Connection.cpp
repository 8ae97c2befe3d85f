#include "platform/data/Connection.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/data/Query.h"
#include "platform/data/odbc/OdbcHandle.h"

namespace data {

namespace {

// ADO's own texts for these misuses, so that a message box reads the same as with the platform's components.
constexpr const char16_t* kObjectOpen = u"Operation is not allowed when the object is open.";
constexpr const char16_t* kObjectClosed = u"Operation is not allowed when the object is closed.";
constexpr const char16_t* kNestedTransaction = u"Cannot start more transactions on this session.";
constexpr const char16_t* kNoTransaction = u"No transaction is active.";

// How long a connection attempt may wait for the server, in seconds (ADO's default connection time-out).
constexpr SQLULEN kLoginTimeoutSeconds = 15;

}  // namespace

struct Connection::Handles {
    odbc::Handle connection{SQL_HANDLE_DBC, odbc::environment()};
};

Connection::Connection(ui::Component* owner, UString name) : ui::Component(owner, std::move(name)) {}

Connection::~Connection() {
    close();
    for (Query* query : queries_) query->connection_ = nullptr;
}

void Connection::setConnectionString(UString connectionString) {
    if (connected()) throw platform::Error(kObjectOpen);
    connectionString_ = std::move(connectionString);
}

void Connection::open() {
    if (connected()) return;
    auto handles = std::make_unique<Handles>();
    const odbc::Handle& dbc = handles->connection;
    SQLSetConnectAttrW(dbc.get(), SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(kLoginTimeoutSeconds), 0);
    UString text = connectionString_;
    odbc::check(
        SQLDriverConnectW(dbc.get(), nullptr, odbc::wide(text), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT), dbc,
        u"SQLDriverConnectW");
    const SQLRETURN manual = SQLSetConnectAttrW(
        dbc.get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_OFF)), 0);
    if (!SQL_SUCCEEDED(manual)) {
        // Without manual commit the transactions would not be ours to end; refuse the connection.
        const UString message = odbc::diagnosticText(SQL_HANDLE_DBC, dbc.get());
        SQLDisconnect(dbc.get());
        throw platform::Error(message.empty() ? u"The ODBC driver does not support transactions" : message);
    }
    SQLWCHAR quote[8] = {};
    SQLSMALLINT quoteBytes = 0;
    if (SQL_SUCCEEDED(
            SQLGetInfoW(dbc.get(), SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote - sizeof(SQLWCHAR), &quoteBytes))) {
        identifierQuote_ = platform::trimmed(odbc::utf16(quote));  // " " means the server quotes nothing
    } else {
        identifierQuote_.clear();
    }
    SQLWCHAR dbms[64] = {};
    SQLSMALLINT dbmsBytes = 0;
    dateTimesAsText_ =
        SQL_SUCCEEDED(SQLGetInfoW(dbc.get(), SQL_DBMS_NAME, dbms, sizeof dbms - sizeof(SQLWCHAR), &dbmsBytes)) &&
        platform::sameText(platform::trimmed(odbc::utf16(dbms)), u"SQLite");
    handles_ = std::move(handles);
    inTransaction_ = false;
}

void Connection::close() {
    if (!connected()) return;
    for (Query* query : queries_) query->Close();
    // Whatever the connection still holds is undone, never committed on the way out. The server may already
    // have dropped the connection (that is often why it is being closed), so failures here change nothing: the
    // handle goes either way.
    SQLEndTran(SQL_HANDLE_DBC, handles_->connection.get(), SQL_ROLLBACK);
    SQLDisconnect(handles_->connection.get());
    handles_.reset();
    inTransaction_ = false;
}

bool Connection::connected() const {
    return handles_ != nullptr;
}

void Connection::checkConnected() const {
    if (!connected()) throw platform::Error(kObjectClosed);
}

void Connection::BeginTrans() {
    checkConnected();
    if (inTransaction_) throw platform::Error(kNestedTransaction);
    // In manual-commit mode the server starts the transaction with the next statement; every statement before
    // this point has been committed, so nothing earlier becomes part of it.
    inTransaction_ = true;
}

void Connection::CommitTrans() {
    checkConnected();
    if (!inTransaction_) throw platform::Error(kNoTransaction);
    endTransaction(true);
    inTransaction_ = false;
}

void Connection::RollbackTrans() {
    checkConnected();
    if (!inTransaction_) throw platform::Error(kNoTransaction);
    // A rollback that fails has nothing left to undo for the caller: the transaction is over either way.
    inTransaction_ = false;
    endTransaction(false);
}

void Connection::endTransaction(bool commit) {
    odbc::check(SQLEndTran(SQL_HANDLE_DBC, handles_->connection.get(), commit ? SQL_COMMIT : SQL_ROLLBACK),
                handles_->connection, u"SQLEndTran");
}

void Connection::statementEnded(bool succeeded) {
    if (inTransaction_ || !connected()) return;
    if (succeeded) {
        endTransaction(true);
    } else {
        // The statement's own error is what the caller reports; a failing rollback after it adds nothing.
        SQLEndTran(SQL_HANDLE_DBC, handles_->connection.get(), SQL_ROLLBACK);
    }
}

void* Connection::nativeHandle() const {
    return handles_ ? handles_->connection.get() : nullptr;
}

void Connection::attach(Query& query) {
    queries_.push_back(&query);
}

void Connection::detach(Query& query) {
    std::erase(queries_, &query);
}

}  // namespace data
