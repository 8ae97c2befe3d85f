// The progress application's update check, which the progress link runs through the update layer the first time
// it looks for the program with the record connection open.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/update/UpdateFixture.h"
#include "toolbox/ProgressLink.h"

namespace update::testing {
namespace {

// Fixture for the progress application's check. Each test sets it off through
// toolbox::MVShowProgress, then reads the result back through the toolbox's progress-app accessors
// and the recorded shell calls.
class ProgressAppCheckTest : public UpdateFixture {
protected:
    // The expected located path is the staged copy in the suite folder, as the UString the toolbox
    // reports.
    UString progressApp() const { return platform::fromUtf8(stagedPath("VAVeredivaDidI4.exe").string()); }
    void showForStartUp() {
        // In each test, this call alone must ask for the version and then fetch, locate or start
        // the application.
        toolbox::MVShowProgress(u"Ansluter till databasen", u"Ansluter till databasen, vänta...", 0);
    }
};

// No copy exists in either folder, so the server's 4.01.0 is fetched into the suite folder. The
// shell is then asked exactly once to start it, with its path in double quotes.
TEST_F(ProgressAppCheckTest, TheFirstUseFetchesTheProgressApplicationAndStartsIt) {
    serverOfVersion();
    answer("GETNEWVERSION:VAVeredivaDidI4.exe", {newVersionReply("4.01.0")});
    answer("GETNEWCLIENT:VAVeredivaDidI4.exe", {fileReply(program(u"4.01.0"))});
    showForStartUp();
    EXPECT_TRUE(toolbox::progressAppVersionAsked());
    EXPECT_EQ(toolbox::progressAppLocatedPath(), progressApp());
    EXPECT_EQ(fileBytes(stagedPath("VAVeredivaDidI4.exe")), program(u"4.01.0"));
    ASSERT_EQ(memory.shell.calls.size(), 1u);
    EXPECT_EQ(memory.shell.calls[0].file, u"\"" + progressApp() + u"\"");
}

// The staged copy already has the server's version, so no GETNEWCLIENT goes out. The later
// progress calls, with either last argument, must not send GETNEWVERSION again.
TEST_F(ProgressAppCheckTest, TheNewestVersionIsAskedForOncePerRun) {
    std::filesystem::create_directories(suiteFolder());
    putFile(stagedPath("VAVeredivaDidI4.exe"), program(u"4.01.0"));
    serverOfVersion();
    answer("GETNEWVERSION", {newVersionReply("4.01.0")});
    showForStartUp();
    memory.widgetset.advance(3000);  // the guard against a second start has run out
    toolbox::MVShowProgress(u"Hämtar data", u"Vänta...", 1);
    toolbox::MVShowProgress(u"Ansluter till databasen", u"Vänta...", 0);
    EXPECT_EQ(requestsContaining("GETNEWVERSION"), 1);
    EXPECT_EQ(requestsContaining("GETNEWCLIENT"), 0);
    EXPECT_EQ(toolbox::progressAppLocatedPath(), progressApp());
}

// The check counts as asked even though the connection is refused. The two boxes are the refused
// connection and the old-server notice. With no file anywhere, the located path stays empty.
TEST_F(ProgressAppCheckTest, WithoutServerAndWithoutTheFileNothingIsStarted) {
    server().behaviour = platform::ScriptedServer::Behaviour::Refuses;
    expectBoxes(2);
    showForStartUp();
    EXPECT_TRUE(toolbox::progressAppVersionAsked());
    EXPECT_EQ(toolbox::progressAppLocatedPath(), u"");
    EXPECT_TRUE(memory.shell.calls.empty());
}

// Only the program folder holds a copy, and it is already the server's version. So that path is
// located and started, and no staged copy is made.
TEST_F(ProgressAppCheckTest, ACopyInTheProgramFolderIsUsedWhenTheCheckFindsItUsable) {
    putFile(folders.programFolder / "VAVeredivaDidI4.exe", program(u"4.01.0"));
    serverOfVersion();
    answer("GETNEWVERSION", {newVersionReply("4.01.0")});
    showForStartUp();
    const UString inProgramFolder = platform::fromUtf8((folders.programFolder / "VAVeredivaDidI4.exe").string());
    EXPECT_EQ(toolbox::progressAppLocatedPath(), inProgramFolder);
    ASSERT_EQ(memory.shell.calls.size(), 1u);
    EXPECT_EQ(memory.shell.calls[0].file, u"\"" + inProgramFolder + u"\"");
}

}  // namespace
}  // namespace update::testing
