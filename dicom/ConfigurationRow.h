// Reading one row of the DICOM configuration tables with their encodings: flags are "T" and "F" compared exactly,
// a NULL reads as empty text and as 0, and optional columns may be missing altogether.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Text.h"

namespace data {
class Query;
}

namespace dicom {

class ConfigurationRow {
public:
    explicit ConfigurationRow(data::Query& query) : query_(query) {}

    bool has(platform::UStringView column) const;
    // A required column: raises platform::Error ("Field 'X' not found") when the table lacks it.
    platform::UString text(platform::UStringView column) const;
    std::int32_t integer(platform::UStringView column) const;  // NULL gives 0; a value that is no number raises
    bool isT(platform::UStringView column) const { return text(column) == u"T"; }
    bool notF(platform::UStringView column) const { return text(column) != u"F"; }
    // An optional column: nothing when the table lacks it (or, for optionalInteger, when it is NULL).
    std::optional<platform::UString> optionalText(platform::UStringView column) const;
    std::optional<std::int32_t> optionalInteger(platform::UStringView column) const;
    // An optional text column read as a number, 0 when it is not one; nothing when the column is missing.
    std::optional<std::int32_t> optionalNumberText(platform::UStringView column) const;

private:
    data::Query& query_;
};

}  // namespace dicom
