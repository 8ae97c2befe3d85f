// The floater's queries: their connections, SQL lines, parameter types and lock types.
#include "app/MainUnit.h"
#include "toolbox/FieldCounterQueries.h"

namespace app {

namespace {

void define(data::Query& query, data::Connection& connection, data::LockType lockType,
            std::initializer_list<const char16_t*> lines,
            std::initializer_list<std::pair<const char16_t*, data::FieldType>> parameters = {}) {
    query.setConnection(&connection);
    query.setLockType(lockType);
    query.SQL.Clear();
    for (const char16_t* line : lines) query.SQL.Add(line);
    for (const auto& [name, type] : parameters) query.ParamByName(name).SetDataType(type);
}

constexpr auto kReadOnly = data::LockType::ReadOnly;
constexpr auto kText = data::FieldType::Text;
constexpr auto kInteger = data::FieldType::Integer;

}  // namespace

void TKalvexFloaterFrm::setUpQueries() {
    for (data::Query* counterQuery : {&IniData, &lopnrQuery}) {
        counterQuery->setConnection(&lopnrDatabase);
        toolbox::prepareFieldCounterQuery(*counterQuery);
    }

    define(QGETPATNR, Database1, kReadOnly,
           {u"SELECT PERSONNR, F_RNAMN, EFTERNAMN, PATIENTNR FROM KUNDER", u"WHERE PERSONNR LIKE :personnr"},
           {{u"personnr", kText}});
    define(QCHECKLOCKEDPATIENT, Database1, kReadOnly,
           {u"SELECT KUNDER.PATIENTNR, UNLOCKEDKLINIKER.SLUTDATUM, UNLOCKEDKLINIKER.KLINIKNR, PATLOCKED",
            u"FROM KUNDER LEFT JOIN UNLOCKEDKLINIKER ON KUNDER.PATIENTNR = UNLOCKEDKLINIKER.PATIENTNR AND",
            u"UNLOCKEDKLINIKER.KLINIKNR =:kliniknr", u"WHERE KUNDER.PATIENTNR =:patientnr"},
           {{u"kliniknr", kInteger}, {u"patientnr", kInteger}});
    define(QANTALREG, Database1, kReadOnly,
           {u"SELECT COUNT(PATREG.LOPNR) AS RESULT FROM", u"PATREG, KUNDER",
            u"WHERE KUNDER.PATIENTNR = PATREG.PATIENTNR", u"AND KUNDER.PATIENTNR =:patientnr"},
           {{u"patientnr", kInteger}});
    define(QANTALREMISSER, Database1, kReadOnly,
           {u"SELECT COUNT(REMISS.LOPNR) AS RESULT FROM", u"PATREG, KUNDER, REMISS",
            u"WHERE KUNDER.PATIENTNR = PATREG.PATIENTNR", u"AND KUNDER.PATIENTNR =:patientnr",
            u"AND REMISS.PATIENTNR = PATREG.LOPNR"},
           {{u"patientnr", kInteger}});
    define(QANTALDAGANTS, Database1, kReadOnly,
           {u"SELECT COUNT(PATDAGANT.LOPNR) AS RESULT FROM", u"PATDAGANT, KUNDER",
            u"WHERE KUNDER.PATIENTNR = PATDAGANT.PATIENTNR", u"AND KUNDER.PATIENTNR =:patientnr"},
           {{u"patientnr", kInteger}});
    define(QANTALKDAGANTS, Database1, kReadOnly,
           {u"SELECT COUNT(KONSULTDAGANT.LOPNR) AS RESULT FROM", u"KONSULTDAGANT, KUNDER",
            u"WHERE KUNDER.PATIENTNR = KONSULTDAGANT.PATIENTNR", u"AND KUNDER.PATIENTNR =:patientnr"},
           {{u"patientnr", kInteger}});
    define(QANTALBILDER, Database1, kReadOnly,
           {u"SELECT COUNT (DISTINCT PATBILDER.LOPNR) AS RESULT FROM", u"PATBILDER, KUNDER",
            u"WHERE KUNDER.PATIENTNR = PATBILDER.PATIENTNR", u"AND KUNDER.PATIENTNR =:patientnr"},
           {{u"patientnr", kInteger}});

    define(T4PersonData, T4Database, kReadOnly,
           {u"SELECT DisplayedPersonalNo, Active, Email, Title, FirstName, LastName, BirthDate, Sex, Home, Work, "
            u"Mobile, Fax,",
            u"Protected, Address1, Address2, City, PostalCode FROM Patient WHERE DisplayedPersonalNo =:personnr"},
           {{u"personnr", kText}});
    define(QKUNDER, Database1, data::LockType::Optimistic, {u"SELECT * FROM KUNDER", u"WHERE PERSONNR =:personnr"},
           {{u"personnr", kText}});
    define(QPERSONNR, Database1, kReadOnly, {u"SELECT PERSONNR FROM KUNDER", u"ORDER BY PERSONNR"});
}

void TKalvexFloaterFrm::useOlderLettersCount() {
    define(QANTALREMISSER, Database1, kReadOnly,
           {u"SELECT COUNT(REMISS.LOPNR) AS RESULT FROM", u"KUNDER, REMISS",
            u"WHERE KUNDER.PATIENTNR = REMISS.PATIENTNR", u"AND KUNDER.PATIENTNR =:patientnr"},
           {{u"patientnr", kInteger}});
}

}  // namespace app
