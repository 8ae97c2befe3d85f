// The self-update step of the floater's start-up: with the site's switch on, a newer copy of the floater from the
// update server is started in its place and this run ends with exit code 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/FloaterCipherKey.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "tests/app/FloaterFixture.h"
#include "tests/update/ProgramImageBuilder.h"
#include "toolbox/Cipher.h"
#include "toolbox/ProcessExit.h"
#include "update/UpdateProgramForm.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;

std::string program(const UString& version) {
    update::testing::ProgramImage image;
    image.tables = {{u"041D04E4", version}};
    return image.build();
}

class SelfUpdateTest : public FloaterFixture {
protected:
    SelfUpdateTest() {
        serveCurrentProgressApp();
        // The running floater is a real file in the program folder, version 4.00.1.
        const fs::path own = root.path() / "Program Files" / "Kalvex Floater" / "KalvexFloater.exe";
        std::ofstream(own, std::ios::binary) << program(u"4.00.1");
        platform.systemInfo.program = platform::fromUtf8(own.string());
        previousExit = toolbox::setProcessExitHook([this](int code) { exitCodes.push_back(code); });
    }
    ~SelfUpdateTest() override { toolbox::setProcessExitHook(previousExit); }

    void setSwitch(int value) {
        data::Connection connection;
        connection.setConnectionString(databases.recordOdbc());
        connection.open();
        data::Query update;
        update.setConnection(&connection);
        update.SQL.Add(
            u"UPDATE FIELDCOUNTERS SET COUNTER = :v WHERE TABLENAME = 'Internet' AND "
            u"FIELDNAME = 'AutoUppdateraTessel32'");
        update.ParamByName(u"v").SetAsInteger(value);
        update.ExecSQL();
    }
    // The server's newest floater, enciphered with the floater's own key, which it sends when asked; its rules come
    // before the progress application's.
    void serveFloater(const std::string& version, const std::string& file) {
        const toolbox::TMVCipher cipher(floaterCipherKey());
        platform::ScriptedServer& server = platform.network.server(u"10.0.0.5", 4001);
        server.answers.insert(
            server.answers.begin(),
            {{"GETNEWVERSION:KalvexFloater.exe",
              {{10, "\xA4RETNEWVERSION:" + version + ":RETNEWVERSION\xA4"}},
              false,
              -1},
             {"GETNEWCLIENT:KalvexFloater.exe",
              {{10, "#DATASTART#\xA4RETNEWCLIENT:" + cipher.EncryptBytes(file) + ":RETNEWCLIENT\xA4#DATAEND#\r\n"}},
              false,
              -1}});
    }
    int floaterRequests() {
        int count = 0;
        for (const std::string& request : platform.network.server(u"10.0.0.5", 4001).requests) {
            count += request.find("KalvexFloater.exe") != std::string::npos ? 1 : 0;
        }
        return count;
    }

    update::UpdateScope updateScope;
    std::vector<int> exitCodes;
    toolbox::ProcessExitHook previousExit;
};

TEST_F(SelfUpdateTest, ANewerFloaterIsStartedAndThisRunEndsWithExitCodeOne) {
    setSwitch(1);
    platform.systemInfo.arguments = {u"pnr=19121212-1212"};
    serveFloater("4.01.0", program(u"4.01.0"));
    TKalvexFloaterFrm& floater = createFloater();
    EXPECT_EQ(exitCodes, std::vector<int>{1});
    EXPECT_TRUE(ui::application().terminated());
    EXPECT_FALSE(floater.Database1.connected());
    EXPECT_FALSE(floater.lopnrDatabase.connected());
    // The dental connection, a later step of the start-up, was never made.
    EXPECT_FALSE(floater.T4Database.connected());
    const fs::path staged = root.path() / "AppData" / "Mervanta" / "Mervanta Suite" / "KalvexFloater.exe";
    EXPECT_TRUE(fs::exists(staged));
    ASSERT_FALSE(platform.shell.calls.empty());
    const platform::RecordingShell::Call& start = platform.shell.calls.back();
    EXPECT_EQ(start.file, platform::fromUtf8(staged.string()));
    EXPECT_TRUE(start.parameters.starts_with(u"\"RESTARTING=1\" \"pnr=19121212-1212\" \"ENCRYPTEDUSNAME="));
}

TEST_F(SelfUpdateTest, TheSameVersionOnTheServerLetsTheStartUpGoOn) {
    setSwitch(1);
    serveFloater("4.00.1", program(u"4.00.1"));
    TKalvexFloaterFrm& floater = createFloater();
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_EQ(floaterRequests(), 1);  // asked, not fetched
    EXPECT_TRUE(floater.T4Database.connected());
}

TEST_F(SelfUpdateTest, WithTheSwitchOffTheServerIsNotAskedAboutTheFloater) {
    setSwitch(0);
    serveFloater("4.01.0", program(u"4.01.0"));
    TKalvexFloaterFrm& floater = createFloater();
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_EQ(floaterRequests(), 0);
    EXPECT_TRUE(floater.T4Database.connected());
}

}  // namespace
}  // namespace app::testing
