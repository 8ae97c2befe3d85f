// The steps around a connection's transaction that callers take without knowing whether one is open: the
// connection itself (see Connection.h) raises an error for a second BeginTrans or a RollbackTrans without one.
#pragma once

namespace data {

class Connection;

// Begins a transaction unless one is already open, for work that joins whatever transaction the connection has.
// Raises what BeginTrans raises (a connection that is not connected).
void beginUnlessOpen(Connection& connection);

// Rolls back the open transaction, if there is one. A failing rollback raises platform::Error with the server's
// message; the transaction is over either way, so the caller decides only whether the failure is reported.
void rollBackIfOpen(Connection& connection);

// The same for work that has failed or was only a read, where a failing rollback (a connection already lost) leaves
// nothing more to undo and is therefore not reported. Nothing happens for a null or closed connection.
void rollBackIfOpenIgnoringFailure(Connection* connection);

}  // namespace data
