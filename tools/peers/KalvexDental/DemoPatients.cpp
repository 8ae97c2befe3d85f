#include "tools/peers/KalvexDental/DemoPatients.h"

#include <array>

namespace kalvexdental {

namespace {

constexpr std::array<DemoPatient, 6> kPatients{{
    {L"19560412-3981", L"Margareta Holmberg", L"Dr Ek", L"2026-10-14"},
    {L"19781103-2394", L"Johan Lindqvist", L"Dr Ek", L"2026-11-02"},
    {L"20010925-4402", L"Elin Sjöberg", L"Tandhygienist Berg", L"2026-09-30"},
    {L"19420218-1155", L"Gösta Åkerlund", L"Dr Nyberg", L"2026-08-21"},
    {L"19650101-0013", L"Per-Olof Ek", L"Dr Nyberg", L"2026-11-05"},
    {L"19900630-7788", L"Sara Nyström", L"Tandhygienist Berg", L"2026-07-11"},
}};

}  // namespace

std::span<const DemoPatient> demoPatients() {
    return kPatients;
}

const DemoPatient* findDemoPatient(const std::wstring& number) {
    for (const DemoPatient& patient : kPatients) {
        if (number == patient.number) return &patient;
    }
    return nullptr;
}

}  // namespace kalvexdental
