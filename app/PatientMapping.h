// How one patient of the dental practice system's table Patient becomes the columns of its KUNDER row: the rules
// alone, free of queries, so that each can be checked against a table of cases.
#pragma once

#include <optional>

#include "platform/Text.h"
#include "platform/data/DateTime.h"

namespace app {

using platform::UString;
using platform::UStringView;

// The personal identity number as KUNDER keys it: a hyphen before the last four characters unless the number
// already holds one anywhere ("195604123981" → "19560412-3981", "5604123981" → "560412-3981"). A number shorter
// than four characters gets the hyphen in front, so that it can never match a real one.
UString normalisedPersonnr(UStringView pnr);

// A five-character postal code without a blank gets one after its third character ("12345" → "123 45"); any other
// code is kept as it is.
UString formattedPostalCode(UStringView postalCode);

// "M" when the dental system's Sex, upper-cased, is exactly "1"; "K" for everything else, empty included.
UString sexLetter(UStringView sex);

// The first of the two address lines that holds more than blanks, unchanged (its blanks kept); nothing when both
// are blank. An update then writes empty text, an insert leaves ADRESS out.
std::optional<UString> chosenAddress(UStringView address1, UStringView address2);

// The flag column's letters: "T" for an active patient, "F" otherwise.
UString activeLetter(bool active);

// The dental system's patient as read, each field as the data layer's text form (empty for null), BirthDate as a
// date-time (zero for null) and Active as a truth value (false for null).
struct DentalPatient {
    bool Active = false;
    UString Email, Title, FirstName, LastName;
    data::TDateTime BirthDate;
    UString Sex, Home, Work, Mobile, Address1, Address2, City, PostalCode;
};

// The thirteen KUNDER columns the import compares and writes, in the order it writes them.
struct KunderColumns {
    UString F_RNAMN, EFTERNAMN;
    data::TDateTime FODELSEDAG;
    UString KON;
    std::optional<UString> ADRESS;
    UString ORT, POSTNR, TEL1, TITEL, TEL1NOT, TEL2, EMAIL, AKTIV;
};

KunderColumns mapDentalPatient(const DentalPatient& patient);

// Two birth dates are the same when they fall on the same millisecond, the data layer's resolution: a date written
// and read back may differ from the original in the last bits of the day count.
bool sameDateTime(data::TDateTime a, data::TDateTime b);

}  // namespace app
