#include "tests/app/DemoDatabases.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/memory/MemoryPlatform.h"
#include "tests/support/DataLinkFile.h"
#include "toolbox/RegistryStore.h"

namespace app::testing {

namespace fs = std::filesystem;

// Through the sqlite3 shell, as the demo script does: the SQLite ODBC driver takes statement text in the 8-bit code
// page, which would store the Swedish letters of the demo's names differently from what the driver reads back.
void runSqlFile(const fs::path& database, const fs::path& sqlFile) {
    const std::string command = "sqlite3 '" + database.string() + "' < '" + sqlFile.string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// The floater reads on one connection inside an open transaction while it allocates numbers on another: in SQLite's
// default journal mode that reader's lock blocks the allocation's commit, as no server database does. With a
// write-ahead log readers never block a writer. The mode is kept in the database file.
void makeWriteAheadLogged(const fs::path& database) {
    const std::string command = "sqlite3 '" + database.string() + "' 'PRAGMA journal_mode=WAL;' >/dev/null";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

fs::path demoSqlFile(const char* name) {
    return fs::path(KF_SOURCE_DIR) / "tools" / "demo" / name;
}

DemoDatabases::DemoDatabases(const fs::path& folder) : record(folder / "record.db"), dental(folder / "dental.db") {
    runSqlFile(record, demoSqlFile("record-schema.sql"));
    makeWriteAheadLogged(record);
    runSqlFile(record, demoSqlFile("record-demo-data.sql"));
    runSqlFile(dental, demoSqlFile("dental-schema.sql"));
    runSqlFile(dental, demoSqlFile("dental-demo-data.sql"));
}

UString DemoDatabases::recordOdbc() const {
    return u"Driver=SQLite3;Database=" + platform::fromUtf8(record.string());
}
UString DemoDatabases::dentalOdbc() const {
    return u"Driver=SQLite3;Database=" + platform::fromUtf8(dental.string());
}

// The OLE DB provider for ODBC with the ODBC string as its extended properties, as a site without a data source
// name writes it.
UString DemoDatabases::recordOleDb() const {
    return u"Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"" + recordOdbc() + u"\"";
}
UString DemoDatabases::dentalOleDb() const {
    return u"Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"" + dentalOdbc() + u"\"";
}

void writeDataProviderFile(const fs::path& path, const UString& oleDbConnectionString) {
    fs::create_directories(path.parent_path());
    support::writeDataLinkFile(path, oleDbConnectionString);
}

fs::path installClinic(platform::MemoryPlatform& platform, const fs::path& root, const UString& recordOleDb,
                       const UString& dentalOleDb) {
    const fs::path program = root / "Program Files" / "Kalvex Floater";
    fs::create_directories(program);
    platform.fileSystem.current = platform::fromUtf8(program.string()) + u"/";
    platform.fileSystem.commonProgramFiles = platform::fromUtf8((root / "Common Files").string());
    platform.fileSystem.appData = platform::fromUtf8((root / "AppData").string());
    platform.fileSystem.temp = platform::fromUtf8(root.string()) + u"/";
    toolbox::MVInitProgramKey();

    const fs::path links = root / "Common Files" / "System" / "Ole DB" / "Data Links";
    writeDataProviderFile(links / "Tessel32.udl", recordOleDb);
    writeDataProviderFile(links / "Kalvex.udl", dentalOleDb);
    toolbox::MVWriteToRegistry(u"DataProvider", u"DefaultDataProvider", u"Tessel32.udl");
    toolbox::MVWriteToRegistry(u"DataProvider", u"KalvexDataProvider", u"Kalvex.udl");
    return links;
}

}  // namespace app::testing
