// The folders the whole program works with, fixed once at start-up by MVInitPaths, and that step itself. Each folder
// ends in a path separator.
#pragma once

#include "platform/Text.h"

namespace toolbox {

using platform::UString;

// The folder the program runs in: the start-up current directory (not necessarily the folder of the executable),
// as a full path in the letter case stored on disk.
const UString& MVProgramFolder();

// The system's folder of data-link files: the shell's common program files folder followed by
// "System\Ole DB\Data Links\".
const UString& MVDataLinksFolder();

// The user's folder of the suite, for the progress application and staged copies of updated programs: the user's
// application-data folder followed by "Mervanta\Mervanta Suite\", created when missing; empty text when it could
// not be had or made.
const UString& MVSuiteFolder();

// Runs first in the start-up, before any setting is read: fixes the program folder and the registry's program key,
// the data-links folder, the record database's DataProvider file (from the setting DefaultDataProvider, overridden by
// a command-line argument that names a ".udl" file), its connection string when that file exists, and the suite
// folder; and makes the progress link locate its program afresh. Raises platform::Error "Unable to get Current path"
// when the current directory cannot be read.
void MVInitPaths();

// Forgets the folders again, so that one test's folders never reach the next. Not for the program, which fixes
// them once.
void resetPathsForTests();

}  // namespace toolbox
