// The update client as the program starts it, on the in-memory platform: a program folder with the running
// program's file, the user's suite folder, a record database (a real SQLite file) whose FIELDCOUNTERS names the
// update server, the toolbox's and the update client's hidden forms, the shared cipher, and a scripted update
// server on the in-memory network. Every box is recorded; each test says how many it expects.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/memory/MemoryPlatform.h"
#include "tests/platform/data/TestDatabase.h"
#include "tests/support/TemporaryFolder.h"
#include "toolbox/Cipher.h"
#include "toolbox/MervantaToolsForm.h"
#include "update/UpdateProgramForm.h"

namespace update::testing {

using platform::UString;

// A folder tree of the test's own, made before the platform that names the program file in it.
struct UpdateFolders {
    UpdateFolders();
    support::TemporaryFolder root;
    std::filesystem::path programFolder;
    std::filesystem::path appData;
    UString programFile;  // the running program: <program folder>/KalvexFloater.exe
};

class UpdateFixture : public ::testing::Test {
protected:
    UpdateFixture();
    ~UpdateFixture() override;

    // The scripted server the server row names (kServerAddress:kServerPort).
    static constexpr char16_t kServerAddress[] = u"10.0.0.5";
    static constexpr int kServerPort = 4001;
    platform::ScriptedServer& server() { return memory.network.server(kServerAddress, kServerPort); }

    // The server row in FIELDCOUNTERS.
    void putServerRow(const UString& server, long long port);
    void removeServerRow();

    // A small Windows program of this machine's kind whose version resource says `version`.
    static std::string program(const UString& version);
    static void putFile(const std::filesystem::path& path, const std::string& bytes);
    static std::optional<std::string> fileBytes(const std::filesystem::path& path);

    std::filesystem::path programPath() const { return platform::toUtf8(folders.programFile); }
    std::filesystem::path suiteFolder() const;
    std::filesystem::path stagedPath(const std::string& name) const { return suiteFolder() / name; }

    // The replies of the protocol, as the server sends them.
    static std::string serverVersionReply(const std::string& version);
    static std::string newVersionReply(const std::string& version);
    std::string fileReply(const std::string& bytes) const;
    static std::string wrapped(const std::string& reply) { return "#DATASTART#" + reply + "#DATAEND#\r\n"; }
    static std::string errorReply(const std::string& text) { return "ERROR: " + text; }

    // The server answers requests containing `request` (for example "GETNEWVERSION") with `pieces`, each 10 ms
    // after the one before.
    void answer(const std::string& request, const std::vector<std::string>& pieces, int times = -1);
    // A server of version 4.01.0 (above the threshold) that answers the server-version request.
    void serverOfVersion(const std::string& version = "4.01.0") {
        answer("GETSERVERVERSION", {serverVersionReply(version)});
    }

    // Scripts `count` boxes answered with OK.
    void expectBoxes(int count);
    std::vector<UString> boxTexts() const;
    // Requests the server received whose text contains `part`.
    int requestsContaining(const std::string& part);

    UpdateFolders folders;
    platform::MemoryPlatform memory{folders.programFile};
    data::testing::TestDatabase database{data::testing::Backend::SQLite};
    data::Connection recordConnection;
    data::Query toolboxQuery;
    std::optional<toolbox::ToolboxScope> toolbox;
    std::optional<UpdateScope> updateScope;
    toolbox::TMVCipher cipher{toolbox::CipherKey{3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3}};
};

}  // namespace update::testing
