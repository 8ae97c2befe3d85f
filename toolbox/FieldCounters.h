// The record database's shared named integers (FIELDCOUNTERS: TABLENAME, FIELDNAME, COUNTER), read and written
// through the toolbox query on the record connection. Both reuse that one query: they replace its SQL and move it,
// so nobody may rely on it keeping either across a call.
#pragma once

#include "platform/Text.h"

namespace toolbox {

using platform::UString;

// COUNTER of the pair, or -1 when there is no such row or the read failed. Whatever is uncommitted on the record
// connection is rolled back before the read, and the read's own transaction after it. A failure is shown as "Det
// gick inte att hämta värdet!" with the error's message; a missing pair shows nothing.
int MVGetFieldCounter(const UString& tableName, const UString& fieldName);

// Stores `value` in COUNTER of the pair, adding the row when it is missing, and commits it in a transaction of its
// own (after rolling back whatever the record connection held). When the pair has several rows, all of them get the
// value: readers find any one of them, and they must all agree. A failure is shown as "Det gick inte att spara
// värdet!" with the error's message, and nothing is stored.
void MVSetFieldCounter(const UString& tableName, const UString& fieldName, int value);

}  // namespace toolbox
