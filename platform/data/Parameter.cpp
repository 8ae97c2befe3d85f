#include "platform/data/Parameter.h"

namespace data {

void Parameter::SetDataType(FieldType type) {
    if (type != FieldType::Unknown) value_ = convertTo(value_, type, name_);
    type_ = type;
}

void Parameter::SetValue(const Variant& value) {
    if (!value.isNull()) type_ = value.type();
    value_ = value;
}

}  // namespace data
