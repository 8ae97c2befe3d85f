#include "tests/app/FloaterFixture.h"

#include <fstream>

#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "toolbox/RegistryStore.h"
#include "update/ServerSettings.h"

namespace app::testing {

namespace fs = std::filesystem;

FloaterFixture::FloaterFixture() : databases(root.path()) {
    installClinic(platform, root.path(), databases.recordOleDb(), databases.dentalOleDb());
}

FloaterFixture::~FloaterFixture() {
    // The forms (and their connections) go before the databases' folder does.
    ui::application().destroyForms();
}

void FloaterFixture::serveCurrentProgressApp() {
    data::Connection connection;
    connection.setConnectionString(databases.recordOdbc());
    connection.open();
    data::Query insert;
    insert.setConnection(&connection);
    insert.SQL.Add(u"INSERT INTO FIELDCOUNTERS (TABLENAME, FIELDNAME, COUNTER) VALUES (:t, '10.0.0.5', 4001)");
    insert.ParamByName(u"t").SetAsString(update::kServerRowKey);
    insert.ExecSQL();

    // Without a version resource the installed file counts by its date stamp, far above any version number.
    const fs::path suite = root.path() / "AppData" / "Mervanta" / "Mervanta Suite";
    fs::create_directories(suite);
    std::ofstream(suite / "VAVeredivaDidI4.exe") << "MZ";
    platform::ScriptedServer& server = platform.network.server(u"10.0.0.5", 4001);
    server.answers.push_back(
        {"GETSERVERVERSION", {{10, "\xA4RETSERVERVERSION:4.01.0:RETSERVERVERSION\xA4"}}, false, -1});
    server.answers.push_back({"GETNEWVERSION", {{10, "\xA4RETNEWVERSION:4.00.1:RETNEWVERSION\xA4"}}, false, -1});
}

fs::path FloaterFixture::dataLinks() const {
    return root.path() / "Common Files" / "System" / "Ole DB" / "Data Links";
}

platform::UString FloaterFixture::sectionKey(const platform::UString& section) const {
    return u"SOFTWARE\\Mervanta\\" + toolbox::programKey() + section;
}

std::optional<platform::UString> FloaterFixture::storedSetting(const platform::UString& name,
                                                               platform::RegistryRoot root,
                                                               const platform::UString& section) {
    return platform.registry.stringValue(root, sectionKey(section), name);
}

void FloaterFixture::storeSetting(const platform::UString& name, const platform::UString& value,
                                  const platform::UString& section) {
    platform::RegistryKey key = 0;
    ASSERT_EQ(platform.registry.createKey(platform::RegistryRoot::CurrentUser, sectionKey(section), false, key), 0);
    ASSERT_EQ(platform.registry.setStringValue(key, name, value), 0);
    platform.registry.closeKey(key);
}

}  // namespace app::testing
