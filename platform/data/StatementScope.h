// Ends what one of the layer's operations ran on a connection outside an explicit transaction: committed when the
// operation finished, rolled back when it failed (ADO's behaviour without BeginTrans). Inside an explicit
// transaction the transaction's owner commits or rolls back; a read there lets go of what the server would keep
// for it (see Connection.h).
#pragma once

#include "platform/data/Connection.h"

namespace data {

class StatementScope {
public:
    StatementScope(Connection& connection, StatementKind kind) : connection_(connection), kind_(kind) {}
    ~StatementScope() {
        if (!done_) connection_.statementEnded(kind_, false);
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

    // Raises platform::Error when the commit fails; the work is then rolled back.
    void succeeded() {
        connection_.statementEnded(kind_, true);
        done_ = true;
    }

private:
    Connection& connection_;
    StatementKind kind_;
    bool done_ = false;
};

}  // namespace data
