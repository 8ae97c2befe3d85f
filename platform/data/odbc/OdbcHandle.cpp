#include "platform/data/odbc/OdbcHandle.h"

#include <algorithm>
#include <memory>

namespace data::odbc {

Handle::Handle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
    const SQLRETURN result = SQLAllocHandle(type, parent, &handle_);
    if (!SQL_SUCCEEDED(result)) {
        handle_ = SQL_NULL_HANDLE;
        // The parent holds the reason (a connection handle says why it cannot make a statement).
        platform::UString message;
        if (parent != SQL_NULL_HANDLE) {
            message = diagnosticText(type == SQL_HANDLE_STMT ? SQL_HANDLE_DBC : SQL_HANDLE_ENV, parent);
        }
        throw platform::Error(message.empty() ? u"The ODBC driver manager could not allocate a handle" : message);
    }
}

Handle::~Handle() {
    if (handle_ != SQL_NULL_HANDLE) SQLFreeHandle(type_, handle_);
}

SQLHENV environment() {
    static const std::unique_ptr<Handle> env = [] {
        auto handle = std::make_unique<Handle>(SQL_HANDLE_ENV, nullptr);
        check(SQLSetEnvAttr(handle->get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
              *handle, u"SQLSetEnvAttr");
        return handle;
    }();
    return env->get();
}

platform::UString diagnosticText(SQLSMALLINT type, SQLHANDLE handle) {
    SQLWCHAR state[6] = {};
    SQLINTEGER nativeError = 0;
    SQLSMALLINT length = 0;
    SQLRETURN result = SQLGetDiagRecW(type, handle, 1, state, &nativeError, nullptr, 0, &length);
    if (!SQL_SUCCEEDED(result)) return {};
    platform::UString message(static_cast<std::size_t>(length) + 1, u'\0');
    result = SQLGetDiagRecW(type, handle, 1, state, &nativeError, wide(message),
                            static_cast<SQLSMALLINT>(message.size()), &length);
    if (!SQL_SUCCEEDED(result)) return {};
    message.resize(std::min<std::size_t>(static_cast<std::size_t>(length), message.size() - 1));

    std::size_t start = 0;
    while (start < message.size() && message[start] == u'[') {
        const std::size_t close = message.find(u']', start);
        if (close == platform::UString::npos) break;
        start = close + 1;
    }
    platform::UString text = platform::trimmedRight(platform::UStringView(message).substr(start));
    return text.empty() ? platform::trimmedRight(message) : text;
}

void check(SQLRETURN result, const Handle& handle, const char16_t* call) {
    if (SQL_SUCCEEDED(result)) return;
    platform::UString message = diagnosticText(handle.type(), handle.get());
    if (message.empty()) message = platform::UString(call) + u" failed without a message from the ODBC driver";
    throw platform::Error(message);
}

}  // namespace data::odbc
