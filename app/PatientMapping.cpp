#include "app/PatientMapping.h"

namespace app {

UString normalisedPersonnr(UStringView pnr) {
    UString number(pnr);
    if (number.find(u'-') != UString::npos) return number;
    const std::size_t at = number.size() >= 4 ? number.size() - 4 : 0;
    number.insert(at, 1, u'-');
    return number;
}

UString formattedPostalCode(UStringView postalCode) {
    UString code(postalCode);
    if (code.size() == 5 && code.find(u' ') == UString::npos) code.insert(3, 1, u' ');
    return code;
}

UString sexLetter(UStringView sex) {
    return platform::upperCase(sex) == u"1" ? u"M" : u"K";
}

std::optional<UString> chosenAddress(UStringView address1, UStringView address2) {
    if (!platform::trimmed(address1).empty()) return UString(address1);
    if (!platform::trimmed(address2).empty()) return UString(address2);
    return std::nullopt;
}

UString activeLetter(bool active) {
    return active ? u"T" : u"F";
}

KunderColumns mapDentalPatient(const DentalPatient& patient) {
    KunderColumns columns;
    columns.F_RNAMN = patient.FirstName;
    columns.EFTERNAMN = patient.LastName;
    columns.FODELSEDAG = patient.BirthDate;
    columns.KON = sexLetter(patient.Sex);
    columns.ADRESS = chosenAddress(patient.Address1, patient.Address2);
    columns.ORT = patient.City;
    columns.POSTNR = formattedPostalCode(patient.PostalCode);
    columns.TEL1 = patient.Home;
    columns.TITEL = patient.Title;
    columns.TEL1NOT = patient.Work;
    columns.TEL2 = patient.Mobile;
    columns.EMAIL = patient.Email;
    columns.AKTIV = activeLetter(patient.Active);
    return columns;
}

bool sameDateTime(data::TDateTime a, data::TDateTime b) {
    return data::decodeDateTime(a) == data::decodeDateTime(b);
}

}  // namespace app
