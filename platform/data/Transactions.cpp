#include "platform/data/Transactions.h"

#include "platform/Error.h"
#include "platform/data/Connection.h"

namespace data {

void beginUnlessOpen(Connection& connection) {
    if (!connection.InTransaction()) connection.BeginTrans();
}

void rollBackIfOpen(Connection& connection) {
    if (connection.InTransaction()) connection.RollbackTrans();
}

void rollBackIfOpenIgnoringFailure(Connection* connection) {
    if (connection == nullptr || !connection->connected()) return;
    try {
        rollBackIfOpen(*connection);
    } catch (const platform::Error&) {
        // The transaction is over either way; see the header.
    }
}

}  // namespace data
