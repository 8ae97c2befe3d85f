/*
 * Finds a patient's first and last name in KUNDER by number, trying a hyphenated form as well. The
 * last answer is kept in one process-wide entry, so asking for the same number again skips the
 * database.
 */
#include "dicom/PatientNameLookup.h"

#include <optional>

#include "platform/Error.h"
#include "platform/data/Query.h"
#include "platform/data/Transactions.h"

namespace dicom {

using platform::UString;

namespace {

struct Remembered {
    UString number;
    PatientNames names;
};

std::optional<Remembered> remembered;

constexpr std::size_t kLastDigits = 4;

}  // namespace

PatientNames LookupPatientName(data::Connection* connection, const UString& number) {
    // The remembered entry is checked before the connection, so a repeated number is answered even
    // with a null connection. A lookup that found nothing is remembered too, as empty names.
    if (remembered && remembered->number == number) return remembered->names;
    if (!connection) throw platform::Error(u"Missing Connection or ConnectionString");

    data::Query query;
    query.setConnection(connection);
    query.setLockType(data::LockType::ReadOnly);
    query.SQL.Add(u"SELECT F_RNAMN, EFTERNAMN FROM KUNDER WHERE (PERSONNR = :NUMMER OR FOREIGN_ID = :NUMMER)");
    // The hyphenated form is added only for a number with no "-" and more than four characters:
    // "1234567890" is also tried as "123456-7890", and "12345" as "1-2345".
    const bool alsoHyphenated = number.find(u'-') == UString::npos && number.size() > kLastDigits;
    if (alsoHyphenated) {
        query.SQL.Add(u"OR (PERSONNR = :BINDESTRECK OR FOREIGN_ID = :BINDESTRECK)");
        const std::size_t split = number.size() - kLastDigits;
        query.ParamByName(u"BINDESTRECK").SetAsString(number.substr(0, split) + u"-" + number.substr(split));
    }
    query.ParamByName(u"NUMMER").SetAsString(number);
    data::beginUnlessOpen(*connection);
    query.Open();
    PatientNames names;
    // Only the first matching row is read.
    if (query.RecordCount() > 0) {
        query.First();
        names.firstName = query.FieldByName(u"F_RNAMN").AsString();
        names.lastName = query.FieldByName(u"EFTERNAMN").AsString();
    }
    remembered = Remembered{number, names};
    return names;
}

void forgetPatientNameForTests() {
    remembered.reset();
}

}  // namespace dicom
