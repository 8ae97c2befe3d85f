// The demo's two databases as SQLite files in a folder of the test's, made from the SQL kept in tools/demo, and the
// DataProvider files that name them, as the floater finds them at start-up.
#pragma once

#include <filesystem>

#include "platform/Text.h"

namespace platform {
class MemoryPlatform;
}

namespace app::testing {

using platform::UString;

// Runs an SQL file on a SQLite database file (created when missing).
void runSqlFile(const std::filesystem::path& database, const std::filesystem::path& sqlFile);

// Switches a SQLite database file to write-ahead logging.
void makeWriteAheadLogged(const std::filesystem::path& database);

// The demo SQL files of the source tree.
std::filesystem::path demoSqlFile(const char* name);

struct DemoDatabases {
    // Creates record.db and dental.db in `folder` with the demo's schema and content.
    explicit DemoDatabases(const std::filesystem::path& folder);

    // ODBC strings of the two databases, and the OLE DB strings a DataProvider file holds for them.
    UString recordOdbc() const;
    UString dentalOdbc() const;
    UString recordOleDb() const;
    UString dentalOleDb() const;

    std::filesystem::path record;
    std::filesystem::path dental;
};

// Writes a DataProvider file as the system's data-link editor does: UTF-16 with a byte-order mark, section "oledb".
void writeDataProviderFile(const std::filesystem::path& path, const UString& oleDbConnectionString);

// The floater's program file on a clinic's computer; its name titles the application window ("Kalvexfloater") by
// which another starting floater finds this one. A test's in-memory platform is made with it.
inline constexpr char16_t kFloaterProgramFile[] = u"C:\\Program Files\\Kalvex Floater\\KalvexFloater.exe";

// Installs the floater under `root` as a clinic has it: its program folder (the current directory), the shell's
// folders, the DataProvider files Tessel32.udl and Kalvex.udl in the data-links folder and the settings that name
// them. Returns the data-links folder.
std::filesystem::path installClinic(platform::MemoryPlatform& platform, const std::filesystem::path& root,
                                    const UString& recordOleDb, const UString& dentalOleDb);

}  // namespace app::testing
