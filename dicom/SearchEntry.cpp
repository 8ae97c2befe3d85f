/*
 * Parses search-list entries split by "¤" into a tag, a value and optional exclusion and
 * requirement lists. Found values are then tested against those lists by substring.
 */
#include "dicom/SearchEntry.h"

#include <algorithm>

#include "platform/Error.h"
#include "toolbox/TextHelpers.h"

namespace dicom {

using platform::UString;

namespace {

constexpr char16_t kSeparator = u'¤';

std::vector<UString> semicolonList(const UString& text) {
    std::vector<UString> items;
    std::size_t begin = 0;
    // Using <= lets the piece after a final ";" be visited, and begin = end + 1 passes the size to
    // stop the loop. Blank pieces are dropped, so "a; ;b;" gives "a" and "b".
    while (begin <= text.size()) {
        std::size_t end = text.find(u';', begin);
        if (end == UString::npos) end = text.size();
        UString item = platform::trimmed(platform::UStringView(text).substr(begin, end - begin));
        if (!item.empty()) items.push_back(std::move(item));
        begin = end + 1;
    }
    return items;
}

std::uint16_t number(const UString& entry, int index) {
    const auto value = platform::parseInt(toolbox::TokenAt(entry, index, kSeparator));
    // Group and element must each fit 0 to 65535; anything else, or no number at all, rejects the
    // whole entry.
    if (!value || *value < 0 || *value > 0xFFFF) throw platform::Error(u"Invalid search condition: " + entry);
    return static_cast<std::uint16_t>(*value);
}

}  // namespace

bool SearchEntry::accepts(const UString& found) const {
    // Exclusions are checked before requirements, so an excluded value fails even if it also holds
    // a requirement; matching is by case-sensitive substring.
    for (const UString& excluded : exclusions) {
        if (found.find(excluded) != UString::npos) return false;
    }
    if (requirements.empty()) return true;
    for (const UString& required : requirements) {
        if (found.find(required) != UString::npos) return true;
    }
    return false;
}

SearchEntry parseSearchEntry(const UString& entry) {
    SearchEntry parsed;
    parsed.tag = makeTag(number(entry, 0), number(entry, 1));
    parsed.value = toolbox::TokenAt(entry, 2, kSeparator);
    // Field 3 is "&" and the exclusions, field 4 the requirements; TokenAt gives field 0 past the last one.
    const std::size_t fields = static_cast<std::size_t>(std::count(entry.begin(), entry.end(), kSeparator)) + 1;
    // With "16¤32¤X" (three fields) no lists are read, while "16¤32¤X¤&a;b¤c" gives exclusions "a"
    // and "b" and requirement "c". Requirements are read only when field 3 starts with "&".
    if (fields >= 4) {
        UString exclusions = toolbox::TokenAt(entry, 3, kSeparator);
        if (!exclusions.empty() && exclusions.front() == u'&') {
            parsed.exclusions = semicolonList(exclusions.substr(1));
            if (fields >= 5) parsed.requirements = semicolonList(toolbox::TokenAt(entry, 4, kSeparator));
        }
    }
    return parsed;
}

std::vector<SearchEntry> parseSearchEntries(const std::vector<UString>& entries) {
    std::vector<SearchEntry> parsed;
    for (const UString& entry : entries) parsed.push_back(parseSearchEntry(entry));
    return parsed;
}

}  // namespace dicom
