#include "toolbox/CounterAllocation.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/Error.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/Transactions.h"
#include "platform/ui/Application.h"
#include "toolbox/MessageBoxes.h"

namespace toolbox {

namespace {

void setPair(data::Query& query, UStringView table, UStringView field) {
    query.ParamByName(u"tablename").SetAsString(table);
    query.ParamByName(u"fieldname").SetAsString(field);
}

// Numbers are integers of 32 bits wherever the program keeps them (PATIENTNR); one past the largest is refused
// rather than wrapped round to a number that is already in use.
std::int64_t following(std::int64_t counter) {
    if (counter >= std::numeric_limits<std::int32_t>::max()) {
        throw platform::Error(u"The counter has reached its highest value");
    }
    return counter + 1;
}

// Whether the pair has exactly one row, read afresh outside this attempt's (committed) transaction.
bool pairHasOneRow(data::Query& query) {
    query.Close();
    query.Open();
    const bool one = query.RecordCount() == 1;
    query.Close();
    return one;
}

// The highest COUNTER of the rows read (a null one counts as 0, as it reads).
std::int64_t highestCounter(data::Query& query) {
    data::Field& counter = query.FieldByName(u"COUNTER");
    std::int64_t highest = std::numeric_limits<std::int64_t>::min();
    for (query.First(); !query.Eof(); query.Next()) highest = std::max(highest, counter.AsLargeInt());
    return highest;
}

// One attempt: read the pair, write the next number back, commit. Raises platform::Error when it fails.
int allocateOnce(data::Query& query, UStringView table, UStringView field, const AllocationOptions& options) {
    data::Connection& connection = connectionOf(query);
    data::rollBackIfOpen(connection);
    connection.BeginTrans();
    query.Open();
    const int rows = query.RecordCount();
    if (options.afterRead) options.afterRead();

    std::int64_t next = 1;
    if (rows == 0) {
        query.Append();
        query.FieldByName(u"TABLENAME").SetAsString(table);
        query.FieldByName(u"FIELDNAME").SetAsString(field);
        query.FieldByName(u"COUNTER").SetAsInteger(next);
        query.Post();
    } else if (rows == 1) {
        next = following(query.FieldByName(u"COUNTER").AsLargeInt());
        query.Edit();
        query.FieldByName(u"COUNTER").SetAsInteger(next);
        query.Post();
    } else {
        const std::int64_t highest = highestCounter(query);
        next = following(highest);
        if (setCounterOfEveryRow(connection, table, field, next, highest) != rows) {
            throw platform::Error(u"Another client changed the counter's rows while they were being updated");
        }
    }
    connection.CommitTrans();
    query.Close();
    if (rows == 0 && !pairHasOneRow(query)) {
        throw platform::Error(u"Another client created the same counter at the same time");
    }
    return static_cast<int>(next);
}

}  // namespace

int GetDataText(data::Query& IniData, UStringView Header, UStringView Item) {
    int result = -1;
    data::Connection* connection = IniData.connection();
    std::optional<UString> failure;
    try {
        data::Connection& counters = connectionOf(IniData);
        data::rollBackIfOpen(counters);
        counters.BeginTrans();
        IniData.Close();
        setPair(IniData, Header, Item);
        IniData.Open();
        // The database compares the pair as its collation does; the row must also match ignoring case only.
        if (IniData.Locate(u"TABLENAME;FIELDNAME", {data::Variant(Header), data::Variant(Item)},
                           {.caseInsensitive = true})) {
            result = IniData.FieldByName(u"COUNTER").AsInteger();
        }
        IniData.Close();
    } catch (const platform::Error& error) {
        IniData.Close();
        failure = error.message();
    }
    // Rolled back before the box is shown, so that nothing stays locked while the user reads it.
    data::rollBackIfOpenIgnoringFailure(connection);
    if (failure) MVShowError(UString(kCounterReadFailed) + u"\r\r" + *failure);
    return result;
}

void pauseBetweenAttempts(int ms) {
    ui::application().sleep(ms);
}

int increaseCounterField(data::Query& lopnrQuery, UStringView table, UStringView field,
                         const AllocationOptions& options) {
    for (int attempt = 1; attempt <= kAllocationAttempts; ++attempt) {
        lopnrQuery.Close();
        setPair(lopnrQuery, table, field);
        try {
            return allocateOnce(lopnrQuery, table, field, options);
        } catch (const platform::Error&) {
            // Whatever went wrong (another client's write, a lock, a lost connection), this attempt is over and
            // hands out nothing; the next one starts from a fresh read.
            lopnrQuery.Close();
            data::rollBackIfOpenIgnoringFailure(lopnrQuery.connection());
            if (options.failedAttempts != nullptr) ++*options.failedAttempts;
            options.wait(kAllocationPauseMs);
        }
    }
    return -1;
}

}  // namespace toolbox
