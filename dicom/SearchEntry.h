// One entry of a search list: the decimal group, "¤", the decimal element, "¤", the value; optionally followed by
// "¤&" and two ";"-separated lists, values to exclude, "¤", values of which one is required.
#pragma once

#include <vector>

#include "dicom/ComMvDicom_TLB.h"

namespace dicom {

struct SearchEntry {
    DicomTag tag = 0;
    platform::UString value;
    std::vector<platform::UString> exclusions;
    std::vector<platform::UString> requirements;

    // A value passes when it contains none of the exclusions and, when there are requirements, one of them.
    bool accepts(const platform::UString& found) const;
};

// Raises platform::Error for an entry whose group or element is not a number.
SearchEntry parseSearchEntry(const platform::UString& entry);
std::vector<SearchEntry> parseSearchEntries(const std::vector<platform::UString>& entries);

}  // namespace dicom
