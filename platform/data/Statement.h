// A statement ready to run: SQL text with "?" markers and the values bound to them, in order.
#pragma once

#include <vector>

#include "platform/data/Variant.h"

namespace data {

// A value and the type it is bound as; a null is bound as a null of `type` (text when Unknown).
struct Argument {
    FieldType type = FieldType::Unknown;
    Variant value;
};

struct Statement {
    platform::UString sql;
    std::vector<Argument> arguments;
};

}  // namespace data
