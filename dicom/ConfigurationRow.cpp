/*
 * Reads columns of the query's current row by name. Required reads go through FieldByName, and
 * optional reads first check FindField, so a missing column gives nothing instead of an error.
 */
#include "dicom/ConfigurationRow.h"

#include "platform/data/Query.h"

namespace dicom {

using platform::UString;
using platform::UStringView;

bool ConfigurationRow::has(UStringView column) const {
    return query_.FindField(column) != nullptr;
}

UString ConfigurationRow::text(UStringView column) const {
    return query_.FieldByName(column).AsString();
}

std::int32_t ConfigurationRow::integer(UStringView column) const {
    const data::Field& field = query_.FieldByName(column);
    return field.IsNull() ? 0 : field.AsInteger();
}

std::optional<UString> ConfigurationRow::optionalText(UStringView column) const {
    if (!has(column)) return std::nullopt;
    return text(column);
}

std::optional<std::int32_t> ConfigurationRow::optionalInteger(UStringView column) const {
    const data::Field* field = query_.FindField(column);
    if (!field || field->IsNull()) return std::nullopt;
    return field->AsInteger();
}

std::optional<std::int32_t> ConfigurationRow::optionalNumberText(UStringView column) const {
    if (!has(column)) return std::nullopt;
    // parseInt gives an optional, and value_or(0) turns text that is present but not a number into
    // 0, so callers cannot tell it from a stored 0.
    return platform::parseInt(text(column)).value_or(0);
}

}  // namespace dicom
