// A database connection in the shape of the platform's ADO connection component, over ODBC.
//
// The connection string is an ODBC one (openDataProvider connects one with a DataProvider file's OLE DB string).
// The connection never shows a login prompt: a missing or wrong credential is an error the caller reports.
//
// Transactions follow ADO: between BeginTrans and CommitTrans/RollbackTrans the statements of the connection's
// queries form one transaction; outside of one, every statement is committed as soon as it has run. ODBC runs in
// manual-commit mode throughout and this class does the committing, so that a read outside a transaction also
// releases whatever the database locked for it.
//
// Reads hold nothing after their statement, on every server. The program keeps its connections inside open
// transactions for hours and writes with one connection what it has just numbered with another; production SQL
// Server runs at READ COMMITTED, where that is safe. SQLite (the embedded default) isolates serializably instead: a
// transaction's first read takes a snapshot (and, without a write-ahead log, a shared lock on the file) that lasts
// until the transaction ends, so another connection's commit either waits for it or outdates it, and an outdated
// transaction may no longer write. On such a server a transaction that has not written yet is ended on the server
// after each of its reads (its rows are already in memory); the first write begins the server's transaction afresh,
// and from there on it holds what it wrote, and reads its own writes, until CommitTrans or RollbackTrans. What the
// program sees is READ COMMITTED on every server: a write is never refused or held up by an earlier read of the
// same program.
//
// Every wait on the server is bounded, as ADO bounds it: ConnectionTimeout for connecting (15 seconds unless set)
// and CommandTimeout for each statement (30 seconds unless set; for SQLite it is the driver's busy time-out), after
// which the statement fails with the driver's message. Zero means no limit (SQLite: the driver's own).
#pragma once

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Text.h"

namespace data {

using platform::UString;

class Query;

// What a statement does to the data, as far as holding it is concerned: a read holds nothing after it has run (see
// above); anything else may hold what it touched until the transaction ends.
enum class StatementKind { Read, Write };

class Connection : public platform::Component {
public:
    explicit Connection(platform::Component* owner = nullptr, UString name = {});
    ~Connection() override;  // closes the connection; an open transaction is rolled back

    UString className() const override { return u"TADOConnection"; }

    const UString& connectionString() const { return connectionString_; }
    // Raises platform::Error "Operation is not allowed when the object is open." while connected, as ADO does.
    void setConnectionString(UString connectionString);

    // Connects without a prompt (SQLDriverConnect with SQL_DRIVER_NOPROMPT); nothing happens when already
    // connected. A failure raises platform::Error with the driver's message and leaves the connection closed.
    void open();

    // Seconds a connection attempt may wait for the server; taken at the next open.
    int ConnectionTimeout() const { return connectionTimeout_; }
    void setConnectionTimeout(int seconds);
    // Seconds a statement may wait (for the server, or for a lock another connection holds); applies from the next
    // statement on (on SQLite, whose driver takes its wait when it connects, from the next open).
    int CommandTimeout() const { return commandTimeout_; }
    void setCommandTimeout(int seconds);
    // Closes the connection's queries, rolls back an open transaction and disconnects. Never fails: a connection
    // that the server has already dropped is simply closed.
    void close();
    bool connected() const;

    // Raise platform::Error when not connected ("Operation is not allowed when the object is closed."), when a
    // transaction is already open ("Cannot start more transactions on this session.") or when none is open ("No
    // transaction is active."), with the server's message when the commit or rollback itself fails. A failed
    // commit leaves the transaction open so that the caller can roll it back.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return inTransaction_; }

    // The queries whose connection this is, in the order they were attached (the platform's DataSets).
    const std::vector<Query*>& DataSets() const { return queries_; }

    // For the layer's statement code: the ODBC connection handle (SQLHDBC), the character the server quotes
    // identifiers with (empty when it has none), how it keeps date-times, and the end of a statement run outside
    // a transaction.
    void* nativeHandle() const;
    const UString& identifierQuote() const { return identifierQuote_; }
    // The server keeps date-times as text (SQLite): equal instants may be written differently ("00:00:00" and
    // "00:00:00.000"), so comparisons must normalise both sides.
    bool storesDateTimesAsText() const { return dateTimesAsText_; }
    // Ends what a statement left on the server: outside a transaction its work is committed (rolled back when it
    // failed); inside one, a read of a transaction that has not written releases its snapshot where the server
    // would otherwise keep it (see above).
    void statementEnded(StatementKind kind, bool succeeded);

    // Raises "Operation is not allowed when the object is closed." unless connected.
    void checkConnected() const;

private:
    friend class Query;
    void attach(Query& query);
    void detach(Query& query);
    void endTransaction(bool commit);
    struct Handles;
    std::unique_ptr<Handles> driverConnect(UString text) const;

    UString connectionString_;
    std::unique_ptr<Handles> handles_;
    UString identifierQuote_;
    bool dateTimesAsText_ = false;
    // The server isolates more strictly than READ COMMITTED, so reads of a transaction are released by hand.
    bool readsHoldSnapshots_ = false;
    bool inTransaction_ = false;
    bool transactionHasWritten_ = false;
    int connectionTimeout_ = 15;
    int commandTimeout_ = 30;
    std::vector<Query*> queries_;
};

}  // namespace data
