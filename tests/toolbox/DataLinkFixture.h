// The toolbox's database connections as the floater meets them at start-up: a program folder, the shell's common
// files folder with its data-links folder and the user's application-data folder, all real folders under one
// temporary folder; DataProvider files written as the system's data-link editor writes them (or broken on purpose);
// a user in the DataProviders dialog; and a record database with its user table, reached as the data-link files
// name it, through an ODBC data source name.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/memory/MemoryPlatform.h"
#include "platform/ui/Timer.h"
#include "tests/support/DataLinkFile.h"
#include "tests/support/TemporaryFolder.h"
#include "toolbox/Cipher.h"
#include "toolbox/Udataproviders.h"

namespace toolbox::testing {

using platform::UString;

// How a DataProvider file's bytes are written.
enum class Encoding { Utf16WithMark, EightBit };

using support::dataLinkText;

class DataLinkTest : public ::testing::Test {
protected:
    DataLinkTest();
    ~DataLinkTest() override;
    void TearDown() override;

    // Folders, each with a trailing separator.
    UString programFolder() const { return native(root.path() / "Kalvex Floater") + u"/"; }
    UString dataLinks() const {
        return native(root.path() / "Common Files" / "System" / "Ole DB" / "Data Links") + u"/";
    }
    UString suiteFolder() const { return native(root.path() / "AppData" / "Mervanta" / "Mervanta Suite") + u"/"; }
    static UString native(const std::filesystem::path& path) { return platform::fromUtf8(path.string()); }

    // Writes a data-link file holding `connectionString` (folders made as needed) and returns its path.
    UString writeDataLink(const UString& path, const UString& connectionString,
                          Encoding encoding = Encoding::Utf16WithMark) const;
    void writeBytes(const UString& path, const std::string& bytes) const;
    std::string readBytes(const UString& path) const;

    // Stores a setting of section DataProvider as the dialog or an administrator would.
    void storeSetting(const UString& name, const UString& value);
    UString storedSetting(const UString& name);

    // The toolbox's start-up step, with the given command-line arguments.
    void initPaths(std::vector<UString> arguments = {});

    // Runs `act` as the user once the DataProviders dialog that the toolbox shows is up; records that it was.
    void whenDialogShows(std::function<void(TfrmDataProviders&)> act);
    int dialogsShown = 0;

    // The message boxes shown so far.
    const std::vector<ui::RecordedDialog>& boxes() const { return memory.widgetset.dialogs(); }

    platform::MemoryPlatform memory;
    support::TemporaryFolder root;
    // The key the test's user table was enciphered with; the shared cipher is keyed with it.
    TMVCipher cipher{
        CipherKey{0x4B, 0x61, 0x6C, 0x76, 0x65, 0x78, 0x2D, 0x54, 0x65, 0x73, 0x74, 0x2D, 0x4B, 0x65, 0x79, 0x21}};

private:
    std::optional<ui::Timer> user_;
};

// The record database's user table, in a SQLite file that the ODBC data source kSource names for this test
// process (through a data-source file of the process's own, given to the driver manager in ODBCINI).
class UserTableDatabase {
public:
    static constexpr const char16_t* kSource = u"KalvexTesselTest";
    // An empty database in place of any earlier one.
    UserTableDatabase();
    ~UserTableDatabase();
    UserTableDatabase(const UserTableDatabase&) = delete;
    UserTableDatabase& operator=(const UserTableDatabase&) = delete;

    void execute(const UString& sql) const;
    // The table with the two enciphered columns and the given rows (user name, password) as stored.
    void createUserTable(const std::vector<std::pair<UString, UString>>& rows) const;
};

}  // namespace toolbox::testing
