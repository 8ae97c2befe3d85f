#include "platform/data/Field.h"

#include <limits>

#include "platform/Error.h"
#include "platform/data/Query.h"

namespace data {

const Variant& Field::Value() const {
    return query_.currentValue(index_);
}

std::int32_t Field::AsInteger() const {
    const std::int64_t value = AsLargeInt();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        throw platform::Error(u"'" + platform::intToText(value) + u"' is not a valid integer value");
    }
    return static_cast<std::int32_t>(value);
}

void Field::SetValue(const Variant& value) {
    query_.setFieldValue(index_, value);
}

}  // namespace data
