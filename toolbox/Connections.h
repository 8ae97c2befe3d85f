// The connection strings of the floater's two databases, made from DataProvider files: the Tessel32 record
// database's (process-wide, completed with credentials from its own user table when the file holds none) and the
// dental system's (filled into the floater's own fields). When a file cannot be found, the user is told and picks
// one in the DataProviders dialog.
#pragma once

#include "platform/Text.h"
#include "toolbox/ConnectionValues.h"

namespace toolbox {

using platform::UString;

// The record database's DataProvider file: a full path, a relative path or a bare file name. Set by MVInitPaths.
UString& MVDataProviderFile();
// The record database's connection string; empty until resolved. MVInitPaths sets it when the file exists,
// MVPrepareConnectionString completes it, and the DataProviders dialog empties it when the user confirms a choice.
UString& MVConnectionString();
// The record database's parts, for the floater's messages.
TDBConnection& MVDBConnection();

// Makes MVConnectionString and MVDBConnection ready for the floater's record connections. `userName` and `password`
// are a login tried when Windows authentication fails while the user table is read (the floater passes empty
// texts). When the DataProvider file cannot be found the user is told and chooses one in the DataProviders dialog.
// Returns false, after showing why, when the string could not be prepared; the record database is then unusable.
bool MVPrepareConnectionString(const UString& userName, const UString& password);

// Shows the DataProviders dialog modally for the setting `settingName` ("DefaultDataProvider" or
// "KalvexDataProvider") and returns the file name, without folder, that the user confirmed with OK; otherwise the
// file-name part of the record database's DataProvider file, whichever setting the dialog was for.
UString MVChooseDataProvider(const UString& settingName);

// The dental system's connection, a step of the floater's start-up: fills the floater's three fields from the
// setting KalvexDataProvider, letting the user choose a file when the named one is missing. The file's own
// credentials (or Windows authentication) are used as they stand; only "Persist Security Info=True" is set.
void MVOpenKalvexDataProvider(UString& KalvexGlobUDL, UString& KalvexGlobConnectionString,
                              TDBConnection& KalvexDBConnection);

}  // namespace toolbox
