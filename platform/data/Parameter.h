// A ":name" parameter of a query: a value and the type it is sent to the database as.
#pragma once

#include <cstdint>

#include "platform/data/Variant.h"

namespace data {

class Parameter {
public:
    explicit Parameter(UString name) : name_(std::move(name)) {}

    const UString& Name() const { return name_; }

    // The type the value is sent as. Each setter below sets it to its own type; a null (Clear) is sent as a null
    // of the declared type, which is what SetDataType is for. Declaring a type converts a value already set
    // (raising platform::Error when it cannot be converted).
    FieldType DataType() const { return type_; }
    void SetDataType(FieldType type);

    const Variant& Value() const { return value_; }
    bool IsNull() const { return value_.isNull(); }

    // The type follows the value; a null keeps the declared type.
    void SetValue(const Variant& value);
    void SetAsString(UStringView value) { SetValue(Variant(value)); }
    void SetAsInteger(long long value) { SetValue(Variant(value)); }
    void SetAsFloat(double value) { SetValue(Variant(value)); }
    void SetAsDateTime(TDateTime value) { SetValue(Variant(value)); }
    void SetAsBoolean(bool value) { SetValue(Variant(value)); }
    void Clear() { value_ = Variant(); }

private:
    UString name_;
    FieldType type_ = FieldType::Unknown;
    Variant value_;
};

}  // namespace data
