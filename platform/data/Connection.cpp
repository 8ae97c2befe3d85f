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

// The server's own name for itself, as the driver reports it.
UString dbmsName(SQLHDBC dbc) {
    SQLWCHAR dbms[64] = {};
    SQLSMALLINT dbmsBytes = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_DBMS_NAME, dbms, sizeof dbms - sizeof(SQLWCHAR), &dbmsBytes))) return {};
    return platform::trimmed(odbc::utf16(dbms));
}

// Whether a transaction's reads keep what they read (locks or a snapshot) until it ends: anything stricter than
// READ COMMITTED. A driver that does not say is taken to run at READ COMMITTED, the usual default of servers.
bool readsHoldSnapshots(SQLHDBC dbc) {
    SQLUINTEGER isolation = SQL_TXN_READ_COMMITTED;
    if (!SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_DEFAULT_TXN_ISOLATION, &isolation, sizeof isolation, nullptr))) {
        return false;
    }
    return isolation == SQL_TXN_REPEATABLE_READ || isolation == SQL_TXN_SERIALIZABLE;
}

}  // namespace

struct Connection::Handles {
    odbc::Handle connection{SQL_HANDLE_DBC, odbc::environment()};
};

Connection::Connection(platform::Component* owner, UString name) : platform::Component(owner, std::move(name)) {}

Connection::~Connection() {
    close();
    for (Query* query : queries_) query->connection_ = nullptr;
}

void Connection::setConnectionString(UString connectionString) {
    if (connected()) throw platform::Error(kObjectOpen);
    connectionString_ = std::move(connectionString);
}

void Connection::setConnectionTimeout(int seconds) {
    connectionTimeout_ = std::max(seconds, 0);
}

void Connection::setCommandTimeout(int seconds) {
    commandTimeout_ = std::max(seconds, 0);
}

// Connects with `text`; the handle is disconnected again when anything after the connect fails.
std::unique_ptr<Connection::Handles> Connection::driverConnect(UString text) const {
    auto handles = std::make_unique<Handles>();
    const odbc::Handle& dbc = handles->connection;
    // A driver that cannot bound its login wait says so here; connecting without the bound is still better than
    // not connecting, and the driver's own limit then applies.
    SQLSetConnectAttrW(dbc.get(), SQL_ATTR_LOGIN_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(connectionTimeout_)), 0);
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
    return handles;
}

void Connection::open() {
    if (connected()) return;
    std::unique_ptr<Handles> handles = driverConnect(connectionString_);
    const bool sqlite = platform::sameText(dbmsName(handles->connection.get()), u"SQLite");
    if (sqlite && commandTimeout_ > 0) {
        // SQLite's driver waits for a locked file in a busy handler of its own, as long as the "Timeout" of its
        // connection string says (100 seconds unless given), and takes no statement time-out. Which driver a
        // data source name leads to is known only once connected, so such a connection is made again with the
        // command time-out in front, where the driver takes it before any "Timeout" of the string or the source.
        // A statement that meets a lock waits that long twice (seen with Debian's driver: "Timeout=1000" held an
        // UPDATE for 2 seconds), so each wait gets half the command time-out.
        SQLDisconnect(handles->connection.get());
        handles.reset();
        handles = driverConnect(u"Timeout=" + platform::intToText(commandTimeout_ * 500) + u";" + connectionString_);
    }
    const SQLHDBC dbc = handles->connection.get();
    SQLWCHAR quote[8] = {};
    SQLSMALLINT quoteBytes = 0;
    if (SQL_SUCCEEDED(
            SQLGetInfoW(dbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote - sizeof(SQLWCHAR), &quoteBytes))) {
        identifierQuote_ = platform::trimmed(odbc::utf16(quote));  // " " means the server quotes nothing
    } else {
        identifierQuote_.clear();
    }
    dateTimesAsText_ = sqlite;
    readsHoldSnapshots_ = readsHoldSnapshots(dbc);
    handles_ = std::move(handles);
    inTransaction_ = false;
    transactionHasWritten_ = false;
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
    transactionHasWritten_ = false;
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
    transactionHasWritten_ = false;
}

void Connection::CommitTrans() {
    checkConnected();
    if (!inTransaction_) throw platform::Error(kNoTransaction);
    endTransaction(true);
    inTransaction_ = false;
    transactionHasWritten_ = false;
}

void Connection::RollbackTrans() {
    checkConnected();
    if (!inTransaction_) throw platform::Error(kNoTransaction);
    // A rollback that fails has nothing left to undo for the caller: the transaction is over either way.
    inTransaction_ = false;
    transactionHasWritten_ = false;
    endTransaction(false);
}

void Connection::endTransaction(bool commit) {
    odbc::check(SQLEndTran(SQL_HANDLE_DBC, handles_->connection.get(), commit ? SQL_COMMIT : SQL_ROLLBACK),
                handles_->connection, u"SQLEndTran");
}

void Connection::statementEnded(StatementKind kind, bool succeeded) {
    if (!connected()) return;
    if (inTransaction_) {
        // A write that failed may still have taken locks on the way; it counts as written either way, so that the
        // transaction's owner decides its end.
        if (kind == StatementKind::Write) transactionHasWritten_ = true;
        if (transactionHasWritten_ || !readsHoldSnapshots_) return;
        // Nothing has been written: ending the server's transaction loses nothing and lets go of the snapshot.
        // Failing to, the next write could be refused, so that is reported now, with the server's reason.
        if (succeeded) {
            endTransaction(false);
        } else {
            SQLEndTran(SQL_HANDLE_DBC, handles_->connection.get(), SQL_ROLLBACK);
        }
        return;
    }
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
