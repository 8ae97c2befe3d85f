// The form(s) of a personal identity number a source is asked with, by its PatientIdType.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Text.h"

namespace dicom {

// pidMedBindestreck: the number unchanged; pidUtanBindestreck: without separators; pidBoth: first unchanged, then
// without separators. A value the enumeration does not name (a configuration row may hold one) is asked once with
// the number unchanged, as a source of the default kind: the patient is never left out of the count, and never
// counted twice for it.
std::vector<platform::UString> patientIdPasses(std::uint8_t patientIdType, const platform::UString& personnr);

}  // namespace dicom
