// The floater's two recurring jobs at a site's size, on the in-memory platform with a real SQLite record database,
// each next to its baseline, so that the floater's own share shows:
//  - one tracking pass over a desktop of 200 top-level windows whose dental window has 300 child windows (the number
//    shown is unchanged, so the pass touches no database: this is what runs every second), next to a bare
//    enumeration of the same windows reading the same texts;
//  - one RefreshPatient against a record database of 100,000 patients and 1,000,000 registrations with the site's
//    indexes (tools/demo/record-schema.sql), next to the same seven queries (lookup, lock state, five counts) issued
//    directly through the data layer.
//
//   build/patient_lookup_benchmark
//
// Building the database takes a while the first time in each run (the sqlite3 shell fills it in one transaction).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/MainUnit.h"
#include "app/PatientMessages.h"
#include "app/WindowTracking.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/memory/MemoryPlatform.h"
#include "platform/ui/Application.h"
#include "tests/app/DemoDatabases.h"
#include "tests/support/TemporaryFolder.h"
#include "toolbox/MervantaToolsForm.h"
#include "toolbox/RegistryStore.h"
#include "toolbox/ToolboxPaths.h"

namespace {

namespace fs = std::filesystem;
using platform::UString;

constexpr int kPatients = 100'000;
constexpr int kFirstPatient = 10'000;

UString personnrOf(int index) {
    // 19000101-0000 onwards: a unique, well-formed number per patient.
    char text[32];
    std::snprintf(text, sizeof text, "19%02d%02d%02d-%04d", index / 10000 % 100, index / 1000 % 12 + 1, index % 28 + 1,
                  index % 10000);
    return platform::fromUtf8(text);
}

// The site's record database: the demo's schema and rows, then the bulk.
void buildRecordDatabase(const fs::path& record, const fs::path& scratch) {
    app::testing::runSqlFile(record, app::testing::demoSqlFile("record-schema.sql"));
    app::testing::runSqlFile(record, app::testing::demoSqlFile("record-demo-data.sql"));
    std::ofstream sql(scratch / "bulk.sql");
    sql << "BEGIN;\n"
           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
        << kPatients - 1
        << ")\n"
           "INSERT INTO KUNDER (PATIENTNR, PERSONNR, F_RNAMN, EFTERNAMN, PATLOCKED)\n"
           "SELECT "
        << kFirstPatient
        << " + i, printf('19%02d%02d%02d-%04d', i / 10000 % 100, i / 1000 % 12 + 1, i % 28 + 1, i % 10000),\n"
           "  'Förnamn' || i, 'Efternamn' || i, CASE WHEN i % 50 = 0 THEN 'T' ELSE 'F' END FROM n;\n"
           "INSERT INTO UNLOCKEDKLINIKER (PATIENTNR, KLINIKNR, SLUTDATUM)\n"
           "  SELECT PATIENTNR, 0, NULL FROM KUNDER WHERE PATIENTNR % 100 = 0;\n"
           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999)\n"
           "INSERT INTO PATREG (LOPNR, PATIENTNR, DATUM, TEXT) SELECT 100 + i, "
        << kFirstPatient << " + i % " << kPatients
        << ", '2025-01-01 10:00:00', 'Registrering' FROM n;\n"
           "INSERT INTO REMISS (LOPNR, PATIENTNR) SELECT LOPNR, LOPNR FROM PATREG WHERE LOPNR % 5 = 0;\n"
           "INSERT INTO PATDAGANT (LOPNR, PATIENTNR) SELECT LOPNR, PATIENTNR FROM PATREG WHERE LOPNR % 3 = 0;\n"
           "INSERT INTO KONSULTDAGANT (LOPNR, PATIENTNR) SELECT LOPNR, PATIENTNR FROM PATREG WHERE LOPNR % 7 = 0;\n"
           "INSERT INTO PATBILDER (LOPNR, PATIENTNR) SELECT LOPNR, PATIENTNR FROM PATREG WHERE LOPNR % 2 = 0;\n"
           "COMMIT;\nANALYZE;\n";
    sql.close();
    app::testing::runSqlFile(record, scratch / "bulk.sql");
}

// One floater on the in-memory platform, set up as a clinic has it (see tests/app/FloaterFixture).
struct Site {
    platform::MemoryPlatform platform{app::testing::kFloaterProgramFile};
    support::TemporaryFolder root;
    fs::path record = root.path() / "record.db";
    fs::path dental = root.path() / "dental.db";
    std::optional<toolbox::ToolboxScope> toolbox;
    app::TKalvexFloaterFrm* floater = nullptr;

    static UString odbc(const fs::path& file) {
        return u"Driver=SQLite3;Database=" + platform::fromUtf8(file.string());
    }
    static UString oleDb(const fs::path& file) {
        return u"Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"" + odbc(file) + u"\"";
    }

    Site() {
        buildRecordDatabase(record, root.path());
        app::testing::runSqlFile(dental, app::testing::demoSqlFile("dental-schema.sql"));
        app::testing::runSqlFile(dental, app::testing::demoSqlFile("dental-demo-data.sql"));

        app::testing::installClinic(platform, root.path(), oleDb(record), oleDb(dental));
        toolbox::MVWriteToRegistry(u"KalvexFloater", u"StartMinimized", u"0");

        toolbox.emplace();
        app::registerPatientMessages();
        floater = &ui::application().createForm<app::TKalvexFloaterFrm>();
        floater->show();
    }
    ~Site() { ui::application().destroyForms(); }
};

Site& site() {
    static Site instance;
    return instance;
}

// The desktop of a busy workstation, made on the site's simulated desktop for as long as this object lives: 199
// other top-level windows and the dental window, whose 300 child windows are mostly labels and edit boxes, a third
// of them in panels; one shows the patient near the end.
struct BusyDesktop {
    platform::SimulatedDesktop& desktop;
    std::vector<platform::WindowHandle> made;
    platform::WindowHandle dental = 0;

    explicit BusyDesktop(Site& s) : desktop(s.platform.desktop) {
        const platform::ProcessId other = desktop.newProcess();
        for (int i = 0; i < 199; ++i) {
            made.push_back(desktop.createWindow({u"TForm", u"Program " + platform::intToText(i), 0, true, other}));
        }
        dental = desktop.createWindow({u"TfrmJournal", u"Kalvex Dental - Journal", 0, true, other});
        made.push_back(dental);
        platform::WindowHandle panel = dental;
        for (int i = 0; i < 299; ++i) {
            if (i % 30 == 0) panel = desktop.createWindow({u"TPanel", u"", dental, true, other});
            const UString className = i % 2 == 0 ? u"Static" : u"Edit";
            desktop.createWindow(
                {className, u"Fält nummer " + platform::intToText(i) + u" med lite text", panel, true, other});
        }
        desktop.createWindow({u"Static", u"Patient: 19560412-3981 Margareta Holmberg", dental, true, other});
    }
    ~BusyDesktop() {
        for (auto it = made.rbegin(); it != made.rend(); ++it) desktop.destroyWindow(*it);
    }
};

// The number shown is unchanged, so the pass touches no database: this is what runs every second.
void BM_TrackingPass(benchmark::State& state) {
    Site& s = site();
    const BusyDesktop busy(s);
    s.floater->hide();         // its own title would otherwise be a candidate too
    s.floater->Timer3Timer();  // the first pass refreshes; the timed ones find the same number
    for (auto _ : state) {
        s.floater->Timer3Timer();
        benchmark::DoNotOptimize(s.floater->FoundPersonnr.data());
    }
    if (s.floater->FoundPersonnr != u"19560412-3981") state.SkipWithError("the pass did not find the number");
}
BENCHMARK(BM_TrackingPass)->Unit(benchmark::kMicrosecond);

// The tracking pass's baseline: the same windows enumerated and their texts read through the same desktop, with no
// program logic (every top-level title, then the class name and text of every window in the dental window).
void BM_EnumerateWindowsAndTexts(benchmark::State& state) {
    Site& s = site();
    const BusyDesktop busy(s);
    s.floater->hide();
    platform::Desktop& desktop = s.platform.desktop;
    std::size_t characters = 0;
    for (auto _ : state) {
        desktop.enumTopLevelWindows([&](platform::WindowHandle window) {
            UString text;
            characters += static_cast<std::size_t>(desktop.getWindowText(window, text, 128));
            return true;
        });
        desktop.enumChildWindows(busy.dental, [&](platform::WindowHandle child) {
            UString className;
            UString text;
            characters += static_cast<std::size_t>(desktop.getClassName(child, className, 128));
            characters += static_cast<std::size_t>(desktop.getWindowText(child, text, 128));
            return true;
        });
        benchmark::DoNotOptimize(characters);
    }
}
BENCHMARK(BM_EnumerateWindowsAndTexts)->Unit(benchmark::kMicrosecond);

void BM_RefreshPatient(benchmark::State& state) {
    Site& s = site();
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(0, kPatients - 1);
    for (auto _ : state) {
        s.floater->RefreshPatient(personnrOf(pick(random)), true);
    }
    if (s.floater->Label2.caption().rfind(u"Förnamn", 0) != 0) state.SkipWithError("the refresh found no patient");
    if (!s.platform.widgetset.dialogs().empty()) state.SkipWithError("a refresh reported a failure");
}
BENCHMARK(BM_RefreshPatient)->Unit(benchmark::kMillisecond);

// The same seven statements on a connection of their own, without the floater's display and message handling.
void BM_SevenQueriesDirectly(benchmark::State& state) {
    Site& s = site();
    data::Connection connection;
    connection.setConnectionString(Site::odbc(s.record));
    connection.open();
    const auto query = [&] {
        auto q = std::make_unique<data::Query>();
        q->setConnection(&connection);
        q->setLockType(data::LockType::ReadOnly);
        return q;
    };
    // The floater's own query objects hold the SQL exactly; copy it so that both run the same text.
    app::TKalvexFloaterFrm& f = *s.floater;
    std::vector<std::unique_ptr<data::Query>> counts;
    for (data::Query* own : {&f.QANTALDAGANTS, &f.QANTALKDAGANTS, &f.QANTALREMISSER, &f.QANTALBILDER, &f.QANTALREG}) {
        auto q = query();
        q->SQL.SetText(own->SQL.Text());
        q->ParamByName(u"patientnr").SetDataType(data::FieldType::Integer);
        counts.push_back(std::move(q));
    }
    auto lookup = query();
    lookup->SQL.SetText(f.QGETPATNR.SQL.Text());
    lookup->ParamByName(u"personnr").SetDataType(data::FieldType::Text);
    auto lock = query();
    lock->SQL.SetText(f.QCHECKLOCKEDPATIENT.SQL.Text());
    lock->ParamByName(u"patientnr").SetDataType(data::FieldType::Integer);
    lock->ParamByName(u"kliniknr").SetDataType(data::FieldType::Integer);

    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(0, kPatients - 1);
    int found = 0;
    for (auto _ : state) {
        lookup->Close();
        lookup->ParamByName(u"personnr").SetAsString(u"%" + personnrOf(pick(random)) + u"%");
        lookup->Open();
        const int patientnr = lookup->FieldByName(u"PATIENTNR").AsInteger();
        lock->Close();
        lock->ParamByName(u"patientnr").SetAsInteger(patientnr);
        lock->ParamByName(u"kliniknr").SetAsInteger(0);
        lock->Open();
        for (auto& count : counts) {
            count->Close();
            count->ParamByName(u"patientnr").SetAsInteger(patientnr);
            count->Open();
            found += count->FieldByName(u"RESULT").AsInteger();
        }
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_SevenQueriesDirectly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
