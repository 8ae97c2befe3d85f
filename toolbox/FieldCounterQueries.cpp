#include "toolbox/FieldCounterQueries.h"

#include "platform/Error.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

namespace toolbox {

namespace {

void declareTextParameters(data::Query& query) {
    query.ParamByName(u"tablename").SetDataType(data::FieldType::Text);
    query.ParamByName(u"fieldname").SetDataType(data::FieldType::Text);
}

}  // namespace

void prepareFieldCounterQuery(data::Query& query) {
    query.SQL.Clear();
    query.SQL.Add(u"SELECT * FROM FIELDCOUNTERS");
    query.SQL.Add(u"WHERE TABLENAME =:tablename");
    query.SQL.Add(u"AND FIELDNAME =:fieldname");
    declareTextParameters(query);
    query.setLockType(data::LockType::Optimistic);
}

void setToolboxFieldCounterSql(data::Query& query) {
    query.Close();
    query.SQL.Clear();
    query.SQL.Add(u"SELECT * FROM FIELDCOUNTERS WHERE TABLENAME =:tablename AND FIELDNAME =:fieldname");
    declareTextParameters(query);
}

data::Connection& connectionOf(data::Query& query) {
    if (query.connection() == nullptr) throw platform::Error(u"Missing Connection or ConnectionString");
    return *query.connection();
}

long long setCounterOfEveryRow(data::Connection& connection, UStringView table, UStringView field, long long value,
                               std::optional<long long> atMost) {
    data::Query update;
    update.setConnection(&connection);
    update.SQL.Add(u"UPDATE FIELDCOUNTERS SET COUNTER =:counter");
    update.SQL.Add(u"WHERE TABLENAME =:tablename AND FIELDNAME =:fieldname");
    if (atMost) update.SQL.Add(u"AND (COUNTER IS NULL OR COUNTER <=:highest)");
    update.ParamByName(u"counter").SetAsInteger(value);
    update.ParamByName(u"tablename").SetAsString(table);
    update.ParamByName(u"fieldname").SetAsString(field);
    if (atMost) update.ParamByName(u"highest").SetAsInteger(*atMost);
    return update.ExecSQL();
}

}  // namespace toolbox
