#include "tests/app/ImportFixture.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace app::testing {

namespace fs = std::filesystem;

namespace {

struct PipeCloser {
    void operator()(std::FILE* pipe) const { pclose(pipe); }
};

}  // namespace

void ImportFixture::execute(const fs::path& database, const std::string& statements) {
    const fs::path file = root.path() / "statements.sql";
    std::ofstream(file, std::ios::binary) << statements << "\n";
    runSqlFile(database, file);
}

std::vector<std::string> ImportFixture::select(const fs::path& database, const std::string& query) {
    const fs::path file = root.path() / "query.sql";
    std::ofstream(file, std::ios::binary) << ".nullvalue <null>\n.separator |\n" << query << ";\n";
    const std::string command = "sqlite3 '" + database.string() + "' < '" + file.string() + "'";
    const std::unique_ptr<std::FILE, PipeCloser> pipe(popen(command.c_str(), "r"));
    if (!pipe) throw std::runtime_error("failed: " + command);
    std::vector<std::string> rows;
    std::string line;
    for (int c; (c = std::fgetc(pipe.get())) != EOF;) {
        if (c == '\n') {
            rows.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    return rows;
}

std::string ImportFixture::value(const fs::path& database, const std::string& query) {
    const std::vector<std::string> rows = select(database, query);
    if (rows.size() != 1) throw std::runtime_error("expected one row from: " + query);
    return rows.front();
}

void ImportFixture::addDentalPatient(const DentalRow& row) {
    execute(databases.dental,
            "INSERT INTO Patient (DisplayedPersonalNo, Active, Email, Title, FirstName, LastName, BirthDate, Sex, "
            "Home, Work, Mobile, Fax, Protected, Address1, Address2, City, PostalCode) VALUES ('" +
                row.personalNo + "', " + row.active + ", 'test@example.se', '', '" + row.firstName + "', '" +
                row.lastName + "', " + row.birthDate + ", '" + row.sex + "', '', '', '', '', 0, '" + row.address1 +
                "', '" + row.address2 + "', 'Teststad', '" + row.postalCode + "');");
}

void ImportFixture::countKunderUpdates() {
    execute(databases.record,
            "CREATE TABLE KUNDER_WRITES (PATIENTNR INTEGER);"
            "CREATE TRIGGER KUNDER_WRITTEN AFTER UPDATE ON KUNDER BEGIN "
            "INSERT INTO KUNDER_WRITES (PATIENTNR) VALUES (NEW.PATIENTNR); END;");
}

void ImportFixture::refuseKunderUpdates(int patientNr) {
    execute(databases.record,
            "CREATE TRIGGER KUNDER_REFUSED BEFORE UPDATE ON KUNDER WHEN OLD.PATIENTNR = " + std::to_string(patientNr) +
                " BEGIN SELECT RAISE(ABORT, '" + platform::toUtf8(kRefusal) + "'); END;");
}

std::vector<std::string> ImportFixture::kunderRows(const std::string& personnr) {
    return select(databases.record,
                  "SELECT PATIENTNR, PERSONNR, F_RNAMN, EFTERNAMN, strftime('%Y-%m-%d %H:%M:%S', FODELSEDAG), KON, "
                  "ADRESS, ORT, POSTNR, TEL1, TITEL, TEL1NOT, TEL2, EMAIL, AKTIV FROM KUNDER WHERE PERSONNR = '" +
                      personnr + "' ORDER BY PATIENTNR");
}

std::vector<std::string> ImportFixture::logLines(const TKalvexFloaterFrm& floater) {
    std::vector<std::string> lines;
    for (const platform::UString& item : floater.ListBox1.items()) lines.push_back(platform::toUtf8(item));
    return lines;
}

}  // namespace app::testing
