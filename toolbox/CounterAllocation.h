// The floater's own FIELDCOUNTERS services on its counter connection: the reader behind its GetDataText and the
// allocation of running numbers behind its increaseCounterField. The floater's methods of those names hand their
// queries (IniData and lopnrQuery, set up with prepareFieldCounterQuery) to these functions.
#pragma once

#include <functional>

#include "toolbox/FieldCounterQueries.h"

namespace toolbox {

// COUNTER of the pair (`Header` as TABLENAME, `Item` as FIELDNAME) read with `IniData` on its own connection, or -1
// when there is no such row or the read failed. Whatever is uncommitted on that connection is rolled back before
// the read, and the read's own transaction after it. A failure is shown as "Det gick inte att hämta värdet!" with
// the error's message; a missing pair is no failure and shows nothing.
int GetDataText(data::Query& IniData, UStringView Header, UStringView Item);

constexpr int kAllocationAttempts = 3;
constexpr int kAllocationPauseMs = 500;

// The pause between two attempts: a plain wait of `ms` on the application's clock that lets no message, timer or
// input run. The allocation is one step of an import that is half-way through its work (QKUNDER may be appending
// the new patient's row); a tracking pass, a hand-over from a second start or a click handled here would start
// another import in the middle of it. A headless test's virtual clock moves instead of the test sleeping.
void pauseBetweenAttempts(int ms);

// How increaseCounterField waits between attempts, and what it tells its caller about them.
struct AllocationOptions {
    // The pause after a failed attempt. Clients that run on threads of their own (the benchmark) have no
    // application clock and wait in real time instead.
    std::function<void(int ms)> wait = pauseBetweenAttempts;
    // Runs after an attempt has read the pair and before it writes it back. Tests put another client's allocation
    // there to provoke the conflict that the optimistic write must catch.
    std::function<void()> afterRead;
    // Counts the failed attempts when set.
    int* failedAttempts = nullptr;
};

// The next number of the pair (`table` as TABLENAME, `field` as FIELDNAME), committed to FIELDCOUNTERS on
// lopnrQuery's connection before it is returned, or -1 when three attempts in a row failed. Reports nothing: the
// caller decides what -1 means to the user. A number handed out stays consumed even if the caller never uses it.
//
// Each attempt rolls back whatever its connection holds, reads the pair and writes it back in one transaction with
// optimistic locking, so a client that changed the row between this attempt's read and write makes the write fail;
// the attempt then waits kAllocationPauseMs and the next one reads the new value. Any error fails an attempt the
// same way, a lost connection included. Every failed attempt is followed by the pause, the third one too, so a
// client that gives up has spent about one and a half seconds.
//
// The pair should have one row. When it has none, the row is created holding 1. Without a unique key on the pair,
// two clients creating it at the same moment would both insert a row holding 1, so after creating it the
// allocation looks again: if the pair now has more than one row, 1 may be someone else's too and this attempt fails
// without handing it out.
// When the pair has several rows (left by such a race, or by hand), handing out one of them plus one could repeat a
// number already given from another. Refusing (-1) would stop every new patient until someone repairs the table,
// so instead the allocation takes the highest COUNTER of those rows plus one and writes it to all of them in the
// same transaction: the number is new, and the rows agree again from then on. A row that another client raised
// after it was read makes that write change fewer rows than were read, and the attempt fails like any conflict.
int increaseCounterField(data::Query& lopnrQuery, UStringView table, UStringView field,
                         const AllocationOptions& options = {});

}  // namespace toolbox
