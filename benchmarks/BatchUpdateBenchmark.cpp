// The unattended batch update (UpdateAll) over 10,000 patients, in patients per second, on a SQLite record database
// and on the PostgreSQL test server, each next to its baseline: the same statements issued through the data layer
// in a plain loop, without the floater. One patient in twenty has moved in the dental system and is written back;
// the rest are compared and left alone, as on a site where the run is nightly.
//
//   export KF_TEST_POSTGRES_ODBC=$(tools/postgres/start-test-server.sh /tmp/kf-postgres)
//   build/batch_update_benchmark
//
// Without KF_TEST_POSTGRES_ODBC the PostgreSQL run is skipped with a message.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainUnit.h"
#include "app/PatientMessages.h"
#include "platform/data/Connection.h"
#include "platform/data/DataProviderConnection.h"
#include "platform/data/Query.h"
#include "platform/data/Transactions.h"
#include "platform/memory/MemoryPlatform.h"
#include "platform/ui/Application.h"
#include "tests/app/DemoDatabases.h"
#include "tests/platform/data/TestDatabase.h"
#include "tests/support/TemporaryFolder.h"
#include "toolbox/MervantaToolsForm.h"
#include "toolbox/RegistryStore.h"
#include "toolbox/ToolboxPaths.h"

namespace {

namespace fs = std::filesystem;
using data::testing::Backend;
using data::testing::TestDatabase;
using platform::UString;

constexpr int kPatients = 10'000;
constexpr int kFirstPatient = 20'000;
constexpr int kMovedEvery = 20;
constexpr int kRowsPerInsert = 500;

std::string personnrOf(int i) {
    char text[32];
    std::snprintf(text, sizeof text, "19%02d%02d%02d-%04d", i / 1000 % 100, i % 12 + 1, i % 28 + 1, i % 10000);
    return text;
}

// ASCII only: through the SQLite ODBC driver other letters would not be stored as the sqlite3 shell stores them.
// Both sides hold what the import maps one to the other, so only the moved patients differ.
std::vector<std::string> bulkStatements() {
    std::vector<std::string> statements{"DELETE FROM KUNDER"};
    std::ostringstream kunder, dental;
    for (int i = 0; i < kPatients; ++i) {
        if (i % kRowsPerInsert == 0) {
            kunder << "INSERT INTO KUNDER (PATIENTNR, PERSONNR, F_RNAMN, EFTERNAMN, FODELSEDAG, KON, ADRESS, ORT, "
                      "POSTNR, TEL1, TITEL, TEL1NOT, TEL2, EMAIL, AKTIV, PATLOCKED) VALUES\n";
            dental << "INSERT INTO Patient (DisplayedPersonalNo, Active, Email, Title, FirstName, LastName, BirthDate, "
                      "Sex, Home, Work, Mobile, Fax, Protected, Address1, Address2, City, PostalCode) VALUES\n";
        }
        const std::string pnr = personnrOf(i), n = std::to_string(i);
        const std::string city = i % kMovedEvery == 0 ? "Kiruna" : "Goteborg";
        kunder << "(" << kFirstPatient + i << ", '" << pnr << "', 'Fornamn" << n << "', 'Efternamn" << n
               << "', '1956-04-12 00:00:00', 'K', 'Storgatan " << n << "', 'Goteborg', '411 38', '031-12 34 56', '', "
               << "'', '070-123 45 67', 'patient" << n << "@example.se', 'T', 'F')";
        dental << "('" << pnr << "', 1, 'patient" << n << "@example.se', '', 'Fornamn" << n << "', 'Efternamn" << n
               << "', '1956-04-12 00:00:00', '2', '031-12 34 56', '', '070-123 45 67', '', 0, 'Storgatan " << n
               << "', '', '" << city << "', '41138')";
        const bool last = i % kRowsPerInsert == kRowsPerInsert - 1 || i == kPatients - 1;
        kunder << (last ? "" : ",\n");
        dental << (last ? "" : ",\n");
        if (last) {
            statements.push_back("@record " + kunder.str());
            statements.push_back("@dental " + dental.str());
            kunder.str({});
            dental.str({});
        }
    }
    return statements;
}

// The statements of a schema file, one per ";" at a line's end, its comment lines left out.
std::vector<std::string> schemaStatements(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> statements;
    std::string line, statement;
    while (std::getline(in, line)) {
        if (line.rfind("--", 0) == 0) continue;
        statement += line + "\n";
        if (!line.empty() && line.back() == ';') {
            statements.push_back(statement.substr(0, statement.size() - 2));
            statement.clear();
        }
    }
    return statements;
}

// The two databases with the demo's schema and tables, then the bulk; the OLE DB strings of their DataProvider files.
struct Databases {
    UString recordOleDb, dentalOleDb;
    std::optional<TestDatabase> record, dental;  // PostgreSQL: a schema each, dropped at the end
};

void fillOnSqlite(const fs::path& folder, Databases& out) {
    const app::testing::DemoDatabases demo(folder);
    std::ofstream record(folder / "record-bulk.sql"), dental(folder / "dental-bulk.sql");
    record << "BEGIN;\n";
    dental << "BEGIN;\n";
    for (const std::string& statement : bulkStatements()) {
        if (statement.rfind("@dental ", 0) == 0) {
            dental << statement.substr(8) << ";\n";
        } else {
            record << (statement.rfind("@record ", 0) == 0 ? statement.substr(8) : statement) << ";\n";
        }
    }
    record << "COMMIT;\n";
    dental << "COMMIT;\n";
    record.close();
    dental.close();
    app::testing::runSqlFile(demo.record, folder / "record-bulk.sql");
    app::testing::runSqlFile(demo.dental, folder / "dental-bulk.sql");
    out.recordOleDb = demo.recordOleDb();
    out.dentalOleDb = demo.dentalOleDb();
}

// False with the reason in `why` when the server is not there.
bool fillOnPostgres(Databases& out, std::string& why) {
    out.record.emplace(Backend::PostgreSQL);
    out.dental.emplace(Backend::PostgreSQL);
    if (!out.record->unavailable().empty()) {
        why = out.record->unavailable();
        return false;
    }
    for (const auto& s : schemaStatements(app::testing::demoSqlFile("record-schema.sql")))
        out.record->execute(platform::fromUtf8(s));
    for (const auto& s : schemaStatements(app::testing::demoSqlFile("dental-schema.sql")))
        out.dental->execute(platform::fromUtf8(s));
    for (const std::string& statement : bulkStatements()) {
        TestDatabase& target = statement.rfind("@dental ", 0) == 0 ? *out.dental : *out.record;
        target.execute(platform::fromUtf8(statement.rfind("@", 0) == 0 ? statement.substr(8) : statement));
    }
    // The floater signs in with the user-table credentials, which without a user table are its fallback login: the
    // site's database has that login, so the test server is given it too.
    out.record->execute(
        u"DO $$BEGIN CREATE ROLE kvaddo LOGIN PASSWORD 'zulk'; EXCEPTION WHEN duplicate_object THEN NULL; END$$");
    for (const TestDatabase* db : {&*out.record, &*out.dental}) {
        const UString schema = db->scalar(u"SELECT current_schema()");
        db->execute(u"GRANT USAGE ON SCHEMA " + schema + u" TO kvaddo");
        db->execute(u"GRANT ALL ON ALL TABLES IN SCHEMA " + schema + u" TO kvaddo");
    }
    const auto oleDb = [](const TestDatabase& db) {
        return u"Provider=MSDASQL.1;Extended Properties=\"" + db.connectionString() + u"\"";
    };
    out.recordOleDb = oleDb(*out.record);
    out.dentalOleDb = oleDb(*out.dental);
    return true;
}

// One clinic for one run: fresh databases, installed as a clinic has them (program folder, shell folders, the two
// DataProvider files named in the registry), and the floater created and shown. Nothing of this is timed.
struct Clinic {
    platform::MemoryPlatform platform{app::testing::kFloaterProgramFile};
    support::TemporaryFolder root;
    Databases databases;
    std::optional<toolbox::ToolboxScope> toolbox;
    app::TKalvexFloaterFrm* floater = nullptr;

    // False, with the reason in `why`, when the backend's server is not there.
    bool open(Backend backend, std::string& why) {
        if (backend == Backend::SQLite) {
            fillOnSqlite(root.path(), databases);
        } else if (!fillOnPostgres(databases, why)) {
            return false;
        }
        app::testing::installClinic(platform, root.path(), databases.recordOleDb, databases.dentalOleDb);
        toolbox.emplace();
        app::registerPatientMessages();
        floater = &ui::application().createForm<app::TKalvexFloaterFrm>();
        floater->show();
        return true;
    }
    // The floater goes with its connections.
    void closeFloater() {
        if (floater == nullptr) return;
        ui::application().destroyForms();
        floater = nullptr;
    }
    ~Clinic() { closeFloater(); }
};

// Runs `measure` on a fresh clinic for every iteration, in patients per second. Setting the clinic up and taking it
// down are not timed; `measure` resumes the timing around the part it measures and pauses it again.
template <class Measure>
void onFreshClinics(benchmark::State& state, Backend backend, Measure measure) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            Clinic clinic;
            std::string why;
            if (!clinic.open(backend, why)) {
                state.SkipWithError(why.c_str());
                return;
            }
            measure(clinic);
        }
        state.ResumeTiming();
    }
    state.counters["patients_per_second"] = benchmark::Counter(
        static_cast<double>(kPatients) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void runBatchUpdate(benchmark::State& state, Backend backend) {
    onFreshClinics(state, backend, [&state](Clinic& clinic) {
        app::TKalvexFloaterFrm& floater = *clinic.floater;
        state.ResumeTiming();
        floater.UpdateAll();
        state.PauseTiming();
        const auto& log = floater.ListBox1.items();
        int updated = 0;
        for (const UString& line : log) updated += line.rfind(u"Uppdaterat ", 0) == 0 ? 1 : 0;
        if (floater.showerrorlist || log.size() != kPatients + 2u || updated != kPatients / kMovedEvery) {
            state.SkipWithError(
                ("the run did not go through every patient: " + platform::toUtf8(log.empty() ? UString() : log.back()))
                    .c_str());
        }
    });
}

// The statements of the batch, as the floater's own queries hold them.
struct BatchStatements {
    UString patients, dentalPatient, recordPatient;
};

// The columns the import writes back for a patient who changed: every copied column, set whether or not it
// differs, so that the UPDATE is the same statement the import issues.
constexpr const char16_t* kCopiedTextColumns[] = {u"F_RNAMN", u"EFTERNAMN", u"KON",     u"ADRESS", u"ORT",   u"POSTNR",
                                                  u"TEL1",    u"TITEL",     u"TEL1NOT", u"TEL2",   u"EMAIL", u"AKTIV"};

// The batch's baseline: the statements the run issues, through the data layer on connections of their own and with
// no floater: the list of patients, then for each one the dental row and the KUNDER row, read in the transactions
// the import keeps (the dental one ended after every patient, the record one open until a write commits it), and for
// a patient who moved the same write back and its commit. No mapping, no log, no window messages. Gives the number
// of patients written back.
int issueBatchStatements(const BatchStatements& sql, data::Connection& record, data::Connection& dental) {
    data::Query patients, dentalPatient, recordPatient;
    const auto prepare = [](data::Query& query, data::Connection& connection, const UString& text,
                            data::LockType lockType) {
        query.setConnection(&connection);
        query.setLockType(lockType);
        query.SQL.SetText(text);
    };
    prepare(patients, record, sql.patients, data::LockType::ReadOnly);
    prepare(dentalPatient, dental, sql.dentalPatient, data::LockType::ReadOnly);
    prepare(recordPatient, record, sql.recordPatient, data::LockType::Optimistic);
    dentalPatient.ParamByName(u"personnr").SetDataType(data::FieldType::Text);
    recordPatient.ParamByName(u"personnr").SetDataType(data::FieldType::Text);

    int updated = 0;
    patients.Open();
    for (patients.First(); !patients.Eof(); patients.Next()) {
        const UString number = patients.FieldByName(u"PERSONNR").AsString();
        data::beginUnlessOpen(dental);
        dentalPatient.Close();
        dentalPatient.ParamByName(u"personnr").SetAsString(number);
        dentalPatient.Open();
        recordPatient.Close();
        recordPatient.ParamByName(u"personnr").SetAsString(number);
        data::beginUnlessOpen(record);
        recordPatient.Open();
        const UString city = dentalPatient.FieldByName(u"City").AsString();
        if (recordPatient.FieldByName(u"ORT").AsString() != city) {
            recordPatient.Edit();
            data::Field& birthDate = recordPatient.FieldByName(u"FODELSEDAG");
            birthDate.SetAsDateTime(birthDate.AsDateTime());
            for (const char16_t* column : kCopiedTextColumns) {
                data::Field& field = recordPatient.FieldByName(column);
                field.SetAsString(field.AsString());
            }
            recordPatient.FieldByName(u"ORT").SetAsString(city);
            recordPatient.Post();
            recordPatient.Close();
            record.CommitTrans();
            ++updated;
        }
        dental.RollbackTrans();
    }
    return updated;
}

void runBatchStatements(benchmark::State& state, Backend backend) {
    onFreshClinics(state, backend, [&state](Clinic& clinic) {
        const app::TKalvexFloaterFrm& floater = *clinic.floater;
        const BatchStatements sql{floater.QPERSONNR.SQL.Text(), floater.T4PersonData.SQL.Text(),
                                  floater.QKUNDER.SQL.Text()};
        clinic.closeFloater();
        data::Connection record, dental;
        data::openDataProvider(record, clinic.databases.recordOleDb);
        data::openDataProvider(dental, clinic.databases.dentalOleDb);
        state.ResumeTiming();
        const int updated = issueBatchStatements(sql, record, dental);
        state.PauseTiming();
        if (updated != kPatients / kMovedEvery) state.SkipWithError("the statements did not update every mover");
    });
}

void BM_BatchUpdateSqlite(benchmark::State& state) {
    runBatchUpdate(state, Backend::SQLite);
}
void BM_BatchStatementsSqlite(benchmark::State& state) {
    runBatchStatements(state, Backend::SQLite);
}
void BM_BatchUpdatePostgres(benchmark::State& state) {
    runBatchUpdate(state, Backend::PostgreSQL);
}
void BM_BatchStatementsPostgres(benchmark::State& state) {
    runBatchStatements(state, Backend::PostgreSQL);
}
BENCHMARK(BM_BatchUpdateSqlite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_BatchStatementsSqlite)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_BatchUpdatePostgres)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_BatchStatementsPostgres)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
