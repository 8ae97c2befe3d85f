#include "toolbox/QueryHelpers.h"

#include "platform/Error.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/Transactions.h"
#include "toolbox/ApplicationComponents.h"
#include "toolbox/FieldCounterQueries.h"
#include "toolbox/MessageBoxes.h"
#include "toolbox/ToolboxQueryAccess.h"

namespace toolbox {

namespace {

// The mark of a query that a restart opens again.
constexpr long kReopenTag = 1;

std::vector<data::Query*> queriesOf(const data::Connection& connection) {
    std::vector<data::Query*> queries;
    for (const auto& [form, query] : applicationComponents<data::Query>()) {
        if (query->connection() == &connection) queries.push_back(query);
    }
    return queries;
}

void showRestartFailure(const platform::Error& error) {
    MVShowError(u"Det gick inte att starta om transaktionen!\r\r" + error.message());
}

}  // namespace

std::unique_ptr<data::Query> MVOpenQuery(const UString& sql, bool editable) {
    return MVOpenQuery(sql, editable, {});
}

std::unique_ptr<data::Query> MVOpenQuery(const UString& sql, bool editable, const TextParameters& parameters) {
    auto query = std::make_unique<data::Query>();
    try {
        query->setConnection(requireToolboxQuery().connection());
        data::Connection& connection = connectionOf(*query);
        data::beginUnlessOpen(connection);
        query->setLockType(editable ? data::LockType::Optimistic : data::LockType::ReadOnly);
        query->SQL.Add(sql);
        for (const auto& [name, value] : parameters) query->ParamByName(name).SetAsString(value);
        query->Open();
        return query;
    } catch (const platform::Error& error) {
        query.reset();
        MVShowError(u"Det gick inte att utföra SQL-frågan: " + sql + u"!\r\r" + error.message());
        return nullptr;
    }
}

int MVRestartTransaction(data::Connection& connection) {
    const std::vector<data::Query*> queries = queriesOf(connection);
    int closed = 0;
    try {
        for (data::Query* query : queries) {
            if (query->Active()) {
                query->Close();
                ++closed;
            } else {
                query->tag = 0;
            }
        }
        data::rollBackIfOpen(connection);
        connection.BeginTrans();
    } catch (const platform::Error& error) {
        showRestartFailure(error);
    }
    for (data::Query* query : queries) {
        if (query->tag != kReopenTag) continue;
        // A query that cannot be opened again is reported like the restart itself, and the others still open.
        try {
            query->Open();
        } catch (const platform::Error& error) {
            showRestartFailure(error);
        }
    }
    return closed;
}

}  // namespace toolbox
