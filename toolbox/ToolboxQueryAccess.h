// The toolbox query for the services that need it to be there. Before the floater's start-up has created it, or
// after its shut-down, the toolbox's database services have no record connection; they report that like any other
// failure of their work, with this text.
#pragma once

#include "platform/Error.h"
#include "platform/data/Query.h"
#include "toolbox/SharedObjects.h"

namespace toolbox {

inline constexpr platform::UStringView kNoToolboxQuery = u"The toolbox query has not been created";

// Raises platform::Error with kNoToolboxQuery when there is no toolbox query.
inline data::Query& requireToolboxQuery() {
    data::Query* query = MVToolboxQuery();
    if (query == nullptr) throw platform::Error(platform::UString(kNoToolboxQuery));
    return *query;
}

}  // namespace toolbox
