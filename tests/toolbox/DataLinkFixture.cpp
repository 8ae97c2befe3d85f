#include "tests/toolbox/DataLinkFixture.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "toolbox/Connections.h"
#include "toolbox/ProgressLink.h"
#include "toolbox/RegistryStore.h"
#include "toolbox/SharedObjects.h"
#include "toolbox/ToolboxPaths.h"

namespace toolbox::testing {

namespace fs = std::filesystem;

namespace {

fs::path nativePath(const UString& path) {
    return fs::path(platform::toUtf8(path));
}

// The data source file and the database of this test process, made on first use and removed at its end. Every
// connection the toolbox makes to kSource, in any test of the process, reaches the one database file.
struct DataSource {
    support::TemporaryFolder folder;
    fs::path database = folder.path() / "tessel.db";

    DataSource() {
        const fs::path sources = folder.path() / "odbc.ini";
        std::ofstream(sources) << "[" << platform::toUtf8(UserTableDatabase::kSource) << "]\n"
                               << "Driver=SQLite3\n"
                               << "Database=" << database.string() << "\n";
        setenv("ODBCINI", sources.c_str(), 1);
        // The driver manager's installer library reads data source files and keeps what it read without freeing
        // it; it is loaded on demand and unloaded at exit, which leaves the leak checker nothing to name. Kept
        // loaded, its allocations carry its name, and the suppression below lets them be.
        dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    }
    UString directString() const { return u"Driver=SQLite3;Database=" + platform::fromUtf8(database.string()); }
};

DataSource& dataSource() {
    static DataSource source;
    return source;
}

}  // namespace

// The leak checker's suppressions for this test program: what the ODBC installer library keeps of the data
// source files it parses (see DataSource). Nothing of this program's own is suppressed.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libodbcinst.so\n";
}

DataLinkTest::DataLinkTest() {
    fs::create_directories(nativePath(programFolder()));
    fs::create_directories(root.path() / "Common Files");
    fs::create_directories(root.path() / "AppData");
    memory.fileSystem.current = programFolder();
    memory.fileSystem.commonProgramFiles = native(root.path() / "Common Files");
    memory.fileSystem.appData = native(root.path() / "AppData");
    resetProgramKeyForTests();
    MVDataProviderFile().clear();
    MVConnectionString().clear();
    MVDBConnection() = TDBConnection{};
    setMVCipher(&cipher);
}

DataLinkTest::~DataLinkTest() {
    setMVCipher(nullptr);
    resetPathsForTests();
    resetProgramKeyForTests();
}

void DataLinkTest::TearDown() {
    EXPECT_EQ(memory.widgetset.pendingAnswers(), 0u) << "a scripted answer was not asked for";
}

UString DataLinkTest::writeDataLink(const UString& path, const UString& connectionString, Encoding encoding) const {
    const UString text = dataLinkText(connectionString);
    writeBytes(path, encoding == Encoding::Utf16WithMark ? support::utf16Le(text) : platform::toCp1252(text));
    return path;
}

void DataLinkTest::writeBytes(const UString& path, const std::string& bytes) const {
    fs::path file = nativePath(path);
    if (file.is_relative()) file = nativePath(programFolder()) / file;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string DataLinkTest::readBytes(const UString& path) const {
    std::ifstream file(nativePath(path), std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Settings belong to the program folder; its key is the one the start-up will derive.
void DataLinkTest::storeSetting(const UString& name, const UString& value) {
    MVInitProgramKey();
    MVWriteToRegistry(u"DataProvider", name, value);
}

UString DataLinkTest::storedSetting(const UString& name) {
    MVInitProgramKey();
    return MVReadFromRegistry(u"DataProvider", name);
}

void DataLinkTest::initPaths(std::vector<UString> arguments) {
    memory.systemInfo.arguments = std::move(arguments);
    MVInitPaths();
}

void DataLinkTest::whenDialogShows(std::function<void(TfrmDataProviders&)> act) {
    user_.emplace(nullptr, u"User", 100, true);
    user_->onTimer = [this, act = std::move(act)](platform::Component&) {
        user_->setEnabled(false);
        TfrmDataProviders* dialog = shownDataProvidersDialog();
        ASSERT_NE(dialog, nullptr) << "the user acted while no DataProviders dialog was shown";
        ASSERT_TRUE(dialog->visible());
        ++dialogsShown;
        act(*dialog);
    };
}

UserTableDatabase::UserTableDatabase() {
    const DataSource& source = dataSource();
    std::error_code ignored;
    fs::remove(source.database, ignored);
    execute(u"CREATE TABLE EMPTYSTART (ID INTEGER)");
}

UserTableDatabase::~UserTableDatabase() {
    std::error_code ignored;
    fs::remove(dataSource().database, ignored);
}

void UserTableDatabase::execute(const UString& sql) const {
    data::Connection connection;
    connection.setConnectionString(dataSource().directString());
    connection.open();
    data::Query query;
    query.setConnection(&connection);
    query.SQL.Add(sql);
    query.ExecSQL();
}

void UserTableDatabase::createUserTable(const std::vector<std::pair<UString, UString>>& rows) const {
    execute(u"CREATE TABLE MERVANTAUSER (MVUSERID INTEGER, MVUSERNAME VARCHAR(200), MVPASSWORD VARCHAR(200))");
    data::Connection connection;
    connection.setConnectionString(dataSource().directString());
    connection.open();
    data::Query insert;
    insert.setConnection(&connection);
    insert.SQL.Add(u"INSERT INTO MERVANTAUSER (MVUSERID, MVUSERNAME, MVPASSWORD) VALUES (:id, :name, :password)");
    int id = 1;
    for (const auto& [name, password] : rows) {
        insert.ParamByName(u"id").SetAsInteger(id++);
        insert.ParamByName(u"name").SetAsString(name);
        insert.ParamByName(u"password").SetAsString(password);
        insert.ExecSQL();
    }
}

}  // namespace toolbox::testing
