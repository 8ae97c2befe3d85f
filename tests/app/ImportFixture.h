// A floater on the demo databases for the patient import and the batch update, with the means to change the
// databases before the floater starts and to read them behind its back, through the sqlite3 shell.
#pragma once

#include <string>
#include <vector>

#include "tests/app/FloaterFixture.h"

namespace app::testing {

class ImportFixture : public FloaterFixture {
protected:
    // Runs statements on a database file (UTF-8 text, so the Swedish letters are stored as the demo's are).
    void execute(const std::filesystem::path& database, const std::string& statements);
    // The rows of a SELECT, each row's columns joined by "|", NULL as "<null>".
    std::vector<std::string> select(const std::filesystem::path& database, const std::string& query);
    // The single value of a SELECT that returns one row with one column.
    std::string value(const std::filesystem::path& database, const std::string& query);

    // Adds a patient to the dental system's table; the other columns of a row are those of the defaults here.
    struct DentalRow {
        std::string personalNo = "";
        std::string active = "1";
        std::string firstName = "Test";
        std::string lastName = "Patient";
        std::string birthDate = "'1970-01-01 00:00:00'";  // an SQL literal, NULL allowed
        std::string sex = "2";
        std::string address1 = "Testgatan 1";
        std::string address2 = "";
        std::string postalCode = "12345";
    };
    void addDentalPatient(const DentalRow& row);

    // Counts every UPDATE of a KUNDER row from now on (in KUNDER_WRITES), so that a test can tell an unchanged
    // row left alone from one written back with the same values.
    void countKunderUpdates();
    int kunderUpdates() { return std::stoi(value(databases.record, "SELECT COUNT(*) FROM KUNDER_WRITES")); }

    // Makes every UPDATE of the KUNDER row `patientNr` fail with kRefusal in its message (ASCII: the driver reports
    // its messages in the 8-bit code page).
    static constexpr char16_t kRefusal[] = u"the KUNDER row is locked";
    void refuseKunderUpdates(int patientNr);

    // The KUNDER columns the import writes, "|"-joined in the mapping's order, FODELSEDAG to the second.
    std::vector<std::string> kunderRows(const std::string& personnr);

    // Lines of the floater's log list, in UTF-8 for readable failures.
    static std::vector<std::string> logLines(const TKalvexFloaterFrm& floater);
};

}  // namespace app::testing
