// The patient's names from the record database, for folders laid out by last name and first name. The last number
// asked and its names are remembered for the whole program (one entry, shared by every folder source).
#pragma once

#include "platform/Text.h"

namespace data {
class Connection;
}

namespace dicom {

struct PatientNames {
    platform::UString firstName;  // F_RNAMN
    platform::UString lastName;   // EFTERNAMN
};

// The first KUNDER row whose PERSONNR or FOREIGN_ID is the number (and, for a number without "-" longer than four
// characters, also its form with "-" before the last four); both names empty when there is none. The number travels
// as a parameter. Raises platform::Error when the database cannot be asked.
PatientNames LookupPatientName(data::Connection* connection, const platform::UString& number);

// Forgets the remembered entry. Only for tests, which use several record databases in one process.
void forgetPatientNameForTests();

}  // namespace dicom
