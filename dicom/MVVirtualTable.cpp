/*
 * Keeps a virtual table's field definitions and rows in memory. setSQL stores the lines, closes
 * the table and derives columns from the text between SELECT and FROM. Append, SetFieldValue and
 * Post build a single pending row in appending_, keyed by the field's upper-cased name, and move
 * it into rows_, where Value reads it back.
 */
#include "dicom/MVVirtualTable.h"

#include <algorithm>

#include "platform/Error.h"

namespace dicom {

using platform::UStringView;

namespace {

// At most 50 names are added per derivation.
constexpr std::size_t kMaxDerivedColumns = 50;

}  // namespace

void TMVVirtualTable::setSQL(std::vector<UString> lines) {
    FSQL = std::move(lines);
    Close();
    deriveColumns();
}

UString TMVVirtualTable::SQLText() const {
    UString text;
    // Each line ends with CR LF, so the keyword search runs across line breaks.
    for (const UString& line : FSQL) text += line + u"\r\n";
    return text;
}

void TMVVirtualTable::deriveColumns() {
    const UString text = SQLText();
    const UString upper = platform::upperCase(text);
    // Both keywords are found, at their first occurrence, in the upper-cased copy, but the column
    // text is cut from the original, so names keep their case.
    const std::size_t select = upper.find(u"SELECT");
    const std::size_t from = upper.find(u"FROM");
    if (select == UString::npos || from == UString::npos) return;
    // The keyword and the character after it (the blank or line break that ends it) are skipped.
    const std::size_t start = select + 7;
    const UString columns = start < from ? text.substr(start, from - start) : UString();

    // A definition stays if its name occurs anywhere in the column text, as a case-sensitive
    // substring.
    std::erase_if(fieldDefs_, [&](const VirtualFieldDef& def) { return columns.find(def.name) == UString::npos; });

    std::size_t begin = 0;
    for (std::size_t item = 0; item < kMaxDerivedColumns && begin <= columns.size(); ++item) {
        std::size_t comma = columns.find(u',', begin);
        if (comma == UString::npos) comma = columns.size();
        const UString name = platform::trimmed(UStringView(columns).substr(begin, comma - begin));
        // Parsing stops at the first empty item, so "a,,b" adds only "a".
        if (name.empty()) break;
        const bool defined = std::any_of(fieldDefs_.begin(), fieldDefs_.end(),
                                         [&](const VirtualFieldDef& def) { return def.name == name; });
        if (!defined) AddFieldDef(name, VirtualFieldKind::Text, name == u"SOPInstanceUID" ? 255 : 64);
        begin = comma + 1;
    }
}

const VirtualFieldDef* TMVVirtualTable::FindFieldDef(UStringView name) const {
    for (const VirtualFieldDef& def : fieldDefs_) {
        if (platform::sameText(def.name, name)) return &def;
    }
    return nullptr;
}

void TMVVirtualTable::AddFieldDef(UString name, VirtualFieldKind kind, int size, bool required) {
    fieldDefs_.push_back(VirtualFieldDef{std::move(name), kind, size, required});
}

void TMVVirtualTable::Close() {
    active_ = false;
    appendingRow_ = false;
    appending_.clear();
}

void TMVVirtualTable::DeleteFields() {
    Close();
    fieldDefs_.clear();
    rows_.clear();
}

void TMVVirtualTable::Append() {
    if (!active_) throw platform::Error(u"Cannot perform this operation on a closed dataset");
    // Appending while a row is pending posts that row first.
    if (appendingRow_) Post();
    appendingRow_ = true;
    appending_.clear();
}

void TMVVirtualTable::SetFieldValue(UStringView name, const data::Variant& value) {
    if (!appendingRow_) throw platform::Error(u"Dataset not in edit or insert mode");
    if (!FindFieldDef(name)) throw platform::Error(u"Field '" + UString(name) + u"' not found");
    // Keyed upper-cased, so "sopinstanceuid" and "SOPInstanceUID" set the same value; a later set
    // overwrites an earlier one.
    appending_[platform::upperCase(name)] = value;
}

void TMVVirtualTable::Post() {
    // Post with no pending row does nothing.
    if (!appendingRow_) return;
    rows_.push_back(std::move(appending_));
    appending_.clear();
    appendingRow_ = false;
}

data::Variant TMVVirtualTable::Value(std::size_t row, UStringView name) const {
    // A row index past RecordCount makes at() throw std::out_of_range.
    const auto& values = rows_.at(row);
    const auto found = values.find(platform::upperCase(name));
    return found == values.end() ? data::Variant() : found->second;
}

}  // namespace dicom
