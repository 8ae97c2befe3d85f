#include "tests/update/UpdateFixture.h"

#include <fstream>
#include <iterator>

#include "tests/update/ProgramImageBuilder.h"
#include "toolbox/RegistryStore.h"
#include "toolbox/SharedObjects.h"
#include "toolbox/ToolboxPaths.h"
#include "update/ServerSettings.h"

namespace update::testing {

UpdateFolders::UpdateFolders() : programFolder(root.path() / "Program"), appData(root.path() / "AppData" / "Roaming") {
    std::filesystem::create_directories(programFolder);
    std::filesystem::create_directories(appData);
    programFile = platform::fromUtf8((programFolder / "KalvexFloater.exe").string());
}

UpdateFixture::UpdateFixture() {
    memory.fileSystem.current = platform::fromUtf8(folders.programFolder.string() + "/");
    memory.fileSystem.appData = platform::fromUtf8(folders.appData.string());
    putFile(programPath(), program(u"4.00.1"));

    database.execute(u"CREATE TABLE FIELDCOUNTERS (TABLENAME VARCHAR(40), FIELDNAME VARCHAR(60), COUNTER INTEGER)");
    putServerRow(kServerAddress, kServerPort);
    recordConnection.setConnectionString(database.connectionString());
    recordConnection.open();
    toolboxQuery.setConnection(&recordConnection);
    toolbox::setMVToolboxQuery(&toolboxQuery);
    toolbox::setMVCipher(&cipher);

    toolbox.emplace();
    updateScope.emplace();
    toolbox::MVInitPaths();
}

UpdateFixture::~UpdateFixture() {
    updateScope.reset();
    toolbox.reset();
    toolbox::setMVToolboxQuery(nullptr);
    toolbox::setMVCipher(nullptr);
    toolboxQuery.Close();
    recordConnection.close();
    toolbox::resetPathsForTests();
    toolbox::resetProgramKeyForTests();
}

void UpdateFixture::putServerRow(const UString& server, long long port) {
    removeServerRow();
    database.execute(u"INSERT INTO FIELDCOUNTERS (TABLENAME, FIELDNAME, COUNTER) VALUES ('" + UString(kServerRowKey) +
                     u"', '" + server + u"', " + platform::intToText(port) + u")");
}

void UpdateFixture::removeServerRow() {
    database.execute(u"DELETE FROM FIELDCOUNTERS WHERE TABLENAME = '" + UString(kServerRowKey) + u"'");
}

std::string UpdateFixture::program(const UString& version) {
    ProgramImage image;
    image.tables = {{u"041D04E4", version}};
    return image.build();
}

void UpdateFixture::putFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::optional<std::string> UpdateFixture::fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::filesystem::path UpdateFixture::suiteFolder() const {
    return folders.appData / "Mervanta" / "Mervanta Suite";
}

std::string UpdateFixture::serverVersionReply(const std::string& version) {
    return "\xA4RETSERVERVERSION:" + version + ":RETSERVERVERSION\xA4";
}

std::string UpdateFixture::newVersionReply(const std::string& version) {
    return "\xA4RETNEWVERSION:" + version + ":RETNEWVERSION\xA4";
}

std::string UpdateFixture::fileReply(const std::string& bytes) const {
    return "#DATASTART#\xA4RETNEWCLIENT:" + cipher.EncryptBytes(bytes) + ":RETNEWCLIENT\xA4#DATAEND#\r\n";
}

void UpdateFixture::answer(const std::string& request, const std::vector<std::string>& pieces, int times) {
    platform::ScriptedAnswer rule;
    rule.whenRequestContains = request;
    for (const std::string& piece : pieces) rule.pieces.push_back({10, piece});
    rule.times = times;
    server().answers.push_back(rule);
}

void UpdateFixture::expectBoxes(int count) {
    for (int i = 0; i < count; ++i) memory.widgetset.answerNextDialog(ui::ModalResult::Ok);
}

std::vector<UString> UpdateFixture::boxTexts() const {
    std::vector<UString> texts;
    for (const ui::RecordedDialog& dialog : memory.widgetset.dialogs()) texts.push_back(dialog.text);
    return texts;
}

int UpdateFixture::requestsContaining(const std::string& part) {
    int count = 0;
    for (const std::string& request : server().requests) count += request.find(part) != std::string::npos ? 1 : 0;
    return count;
}

}  // namespace update::testing
