// Ownership of ODBC handles and the translation of ODBC failures into the platform's errors.
#pragma once

#include "platform/Error.h"
#include "platform/data/odbc/OdbcApi.h"

namespace data::odbc {

// One ODBC handle, freed with its owner. Freeing a statement handle also closes its cursor.
class Handle {
public:
    Handle(SQLSMALLINT type, SQLHANDLE parent);  // raises platform::Error when the handle cannot be allocated
    ~Handle();
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    SQLHANDLE get() const { return handle_; }
    SQLSMALLINT type() const { return type_; }

private:
    SQLSMALLINT type_;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// The process's ODBC environment (ODBC 3 behaviour), made on first use and kept for the life of the process.
SQLHENV environment();

// The message of the first diagnostic record of `handle`, as a user of the platform's data layer would read it:
// without the "[vendor][driver]" tags that drivers put in front, and without trailing line breaks.
platform::UString diagnosticText(SQLSMALLINT type, SQLHANDLE handle);

// Raises platform::Error with the diagnostic text of `handle` unless `result` is a success (SQL_SUCCESS or
// SQL_SUCCESS_WITH_INFO); `call` names the ODBC function for the rare driver that leaves no diagnostic.
void check(SQLRETURN result, const Handle& handle, const char16_t* call);

}  // namespace data::odbc
