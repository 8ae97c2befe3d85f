// Starting programs and opening files through the shell.
#pragma once

#include <cstdint>

#include "platform/Desktop.h"
#include "platform/Text.h"

namespace platform {

class Shell {
public:
    virtual ~Shell() = default;

    // ShellExecute with the "open" verb (or `operation` when given). Like Windows, returns a value above 32 on
    // success and an error code of 32 or below on failure.
    virtual std::intptr_t shellExecute(const UString& operation, const UString& file, const UString& parameters,
                                       const UString& directory, ShowCommand show) = 0;
};

}  // namespace platform
