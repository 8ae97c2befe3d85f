// The in-memory listing table the image lists are shown from: field definitions, rows held in memory, append and
// post, and an SQL text from which the table derives its columns.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "platform/Text.h"
#include "platform/data/Variant.h"

namespace dicom {

using platform::UString;

enum class VirtualFieldKind { Text, Integer, Blob };

struct VirtualFieldDef {
    UString name;
    VirtualFieldKind kind = VirtualFieldKind::Text;
    int size = 0;
    bool required = false;
};

class TMVVirtualTable {
public:
    // The SQL text. Setting it closes the table and makes its columns follow the SELECT list: field definitions
    // whose names the list does not hold go, and a text field is added for each of the first 50 names not defined
    // yet (255 characters for SOPInstanceUID, 64 for any other).
    const std::vector<UString>& SQL() const { return FSQL; }
    void setSQL(std::vector<UString> lines);
    UString SQLText() const;

    std::vector<VirtualFieldDef>& FieldDefs() { return fieldDefs_; }
    const std::vector<VirtualFieldDef>& FieldDefs() const { return fieldDefs_; }
    const VirtualFieldDef* FindFieldDef(platform::UStringView name) const;  // without regard to case
    void AddFieldDef(UString name, VirtualFieldKind kind, int size, bool required = false);

    bool Active() const { return active_; }
    void Open() { active_ = true; }
    void Close();
    // Deletes the field definitions and the rows.
    void DeleteFields();
    void Clear() { rows_.clear(); }
    void DisableControls() { ++controlsDisabled_; }
    void EnableControls() {
        if (controlsDisabled_ > 0) --controlsDisabled_;
    }
    bool ControlsDisabled() const { return controlsDisabled_ > 0; }

    // A new row, filled with SetFieldValue and kept by Post. Raises platform::Error on a closed table, and for a
    // field that is not defined.
    void Append();
    void SetFieldValue(platform::UStringView name, const data::Variant& value);
    void Post();

    std::size_t RecordCount() const { return rows_.size(); }
    // The value of a field in a kept row; null when the row never set it.
    data::Variant Value(std::size_t row, platform::UStringView name) const;

private:
    void deriveColumns();

    std::vector<UString> FSQL;
    std::vector<VirtualFieldDef> fieldDefs_;
    std::vector<std::map<UString, data::Variant>> rows_;  // by the field's upper-cased name
    std::map<UString, data::Variant> appending_;
    bool appendingRow_ = false;
    bool active_ = false;
    int controlsDisabled_ = 0;
};

}  // namespace dicom
