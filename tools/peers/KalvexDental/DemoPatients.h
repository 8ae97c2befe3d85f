// The patients the demo window lists, with the journal details it shows for them.
#pragma once

#include <span>
#include <string>

namespace kalvexdental {

struct DemoPatient {
    const wchar_t* number;
    const wchar_t* name;
    const wchar_t* clinician;
    const wchar_t* lastVisit;
};

std::span<const DemoPatient> demoPatients();

// The demo patient with exactly this number, or nullptr.
const DemoPatient* findDemoPatient(const std::wstring& number);

}  // namespace kalvexdental
