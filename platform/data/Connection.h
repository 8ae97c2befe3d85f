// A database connection in the shape of the platform's ADO connection component, over ODBC.
//
// The connection string is an ODBC one (odbcConnectionString turns a DataProvider file's OLE DB string into one).
// The connection never shows a login prompt: a missing or wrong credential is an error the caller reports.
//
// Transactions follow ADO: between BeginTrans and CommitTrans/RollbackTrans the statements of the connection's
// queries form one transaction; outside of one, every statement is committed as soon as it has run. ODBC runs in
// manual-commit mode throughout and this class does the committing, so that a read outside a transaction also
// releases whatever the database locked for it.
#pragma once

#include <memory>
#include <vector>

#include "platform/Text.h"
#include "platform/ui/Component.h"

namespace data {

using platform::UString;

class Query;

class Connection : public ui::Component {
public:
    explicit Connection(ui::Component* owner = nullptr, UString name = {});
    ~Connection() override;  // closes the connection; an open transaction is rolled back

    UString className() const override { return u"TADOConnection"; }

    const UString& connectionString() const { return connectionString_; }
    // Raises platform::Error "Operation is not allowed when the object is open." while connected, as ADO does.
    void setConnectionString(UString connectionString);

    // Connects without a prompt (SQLDriverConnect with SQL_DRIVER_NOPROMPT); nothing happens when already
    // connected. A failure raises platform::Error with the driver's message and leaves the connection closed.
    void open();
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
    void statementEnded(bool succeeded);

    // Raises "Operation is not allowed when the object is closed." unless connected.
    void checkConnected() const;

private:
    friend class Query;
    void attach(Query& query);
    void detach(Query& query);
    void endTransaction(bool commit);

    struct Handles;
    UString connectionString_;
    std::unique_ptr<Handles> handles_;
    UString identifierQuote_;
    bool dateTimesAsText_ = false;
    bool inTransaction_ = false;
    std::vector<Query*> queries_;
};

}  // namespace data
