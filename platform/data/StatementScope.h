// Ends what one of the layer's operations ran on a connection outside an explicit transaction: committed when the
// operation finished, rolled back when it failed (ADO's behaviour without BeginTrans). Inside an explicit
// transaction it does nothing; the transaction's owner commits or rolls back.
#pragma once

#include "platform/data/Connection.h"

namespace data {

class StatementScope {
public:
    explicit StatementScope(Connection& connection) : connection_(connection) {}
    ~StatementScope() {
        if (!done_) connection_.statementEnded(false);
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

    // Raises platform::Error when the commit fails; the work is then rolled back.
    void succeeded() {
        connection_.statementEnded(true);
        done_ = true;
    }

private:
    Connection& connection_;
    bool done_ = false;
};

}  // namespace data
