#include "toolbox/FieldCounters.h"

#include <optional>

#include "platform/Error.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/Transactions.h"
#include "toolbox/CounterAllocation.h"
#include "toolbox/FieldCounterQueries.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/ToolboxQueryAccess.h"

namespace toolbox {

namespace {

constexpr platform::UStringView kWriteFailed = u"Det gick inte att spara värdet!";

void storeCounter(data::Query& query, const UString& tableName, const UString& fieldName, int value) {
    data::Connection& connection = connectionOf(query);
    data::rollBackIfOpen(connection);
    connection.BeginTrans();
    setToolboxFieldCounterSql(query);
    query.ParamByName(u"tablename").SetAsString(tableName);
    query.ParamByName(u"fieldname").SetAsString(fieldName);
    query.Open();
    if (query.RecordCount() > 1) {
        setCounterOfEveryRow(connection, tableName, fieldName, value);
    } else {
        if (query.Locate(u"TABLENAME;FIELDNAME", {data::Variant(tableName), data::Variant(fieldName)},
                         {.caseInsensitive = true})) {
            query.Edit();
        } else {
            query.Append();
            query.FieldByName(u"TABLENAME").SetAsString(tableName);
            query.FieldByName(u"FIELDNAME").SetAsString(fieldName);
        }
        query.FieldByName(u"COUNTER").SetAsInteger(value);
        query.Post();
    }
    connection.CommitTrans();
    query.Close();
}

}  // namespace

int MVGetFieldCounter(const UString& tableName, const UString& fieldName) {
    data::Query* query = MVToolboxQuery();
    if (query == nullptr) {
        MVShowError(UString(kCounterReadFailed) + u"\r\r" + UString(kNoToolboxQuery));
        return -1;
    }
    setToolboxFieldCounterSql(*query);
    return GetDataText(*query, tableName, fieldName);
}

void MVSetFieldCounter(const UString& tableName, const UString& fieldName, int value) {
    data::Query* query = MVToolboxQuery();
    std::optional<UString> failure;
    try {
        storeCounter(requireToolboxQuery(), tableName, fieldName, value);
    } catch (const platform::Error& error) {
        failure = error.message();
    }
    if (!failure) return;
    if (query != nullptr) {
        // Drops a row still being edited or appended along with the rows read in the failed transaction, which is
        // rolled back before the box is shown so that nothing stays locked while the user reads it.
        query->Close();
        data::rollBackIfOpenIgnoringFailure(query->connection());
    }
    MVShowError(UString(kWriteFailed) + u"\r\r" + *failure);
}

}  // namespace toolbox
