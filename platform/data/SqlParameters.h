// The ":name" parameters of the SQL the program writes, turned into the "?" markers ODBC binds.
//
// A parameter is a colon followed by letters, digits or "_" in the code of the statement; text in quotes and
// comments is left alone, and "::" stays as it is (PostgreSQL's cast operator), never a parameter. A name may
// appear several times ("WHERE A = :v OR B = :v"): each place gets its own marker bound to the same value. Names
// compare without regard to case, as the platform's ParamByName does.
#pragma once

#include <vector>

#include "platform/Text.h"

namespace data {

struct ParsedSql {
    platform::UString odbcText;              // the SQL with every parameter replaced by "?"
    std::vector<platform::UString> markers;  // the parameter name of each "?", in order
    std::vector<platform::UString> names;    // each parameter once, in order of first appearance
};

ParsedSql parseParameters(platform::UStringView sql);

}  // namespace data
