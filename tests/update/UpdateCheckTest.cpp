// MVCheckForNewExeFile against the scripted server and the staged copies in the suite folder: the result table,
// the server's waits and errors, the checks a download must pass before it is kept, and the decisions without a
// server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/update/ProgramImageBuilder.h"
#include "tests/update/UpdateFixture.h"
#include "update/ExeFileCheck.h"
#include "update/ServerQuery.h"
#include "update/UpdateState.h"

namespace update::testing {
namespace {

// The running program's file name, as the requests name it.
constexpr char kOwnName[] = "KalvexFloater.exe";
// A second program's file name; the check stages it but never starts it.
constexpr char kProgressName[] = "VAVeredivaDidI4.exe";

// Fixture for MVCheckForNewExeFile. The tests read its result number, the file name it writes
// back, the files left in the suite and program folders, and the shell starts.
class UpdateCheckTest : public UpdateFixture {
protected:
    // A server of version 4.01.0 that announces `newest` for every file and sends `file` when asked for it.
    void serverWith(const std::string& newest, const std::vector<std::string>& file) {
        serverOfVersion();
        answer("GETNEWVERSION", {newVersionReply(newest)});
        answer("GETNEWCLIENT", file);
    }
    // No server: the server-version request is refused, which the user is told twice (no connection, old server).
    void noServer() {
        server().behaviour = platform::ScriptedServer::Behaviour::Refuses;
        expectBoxes(2);
    }
    // Path of a file in the suite folder, as the UString MVCheckForNewExeFile receives and writes
    // back.
    UString suitePath(const std::string& name) const { return platform::fromUtf8(stagedPath(name).string()); }
    bool leftoverDownloads() const {
        // Looks only at the suite folder's top level. directory_iterator throws if the folder does
        // not exist, so this is called only after the folder was made or written.
        for (const auto& entry : std::filesystem::directory_iterator(suiteFolder())) {
            // An unfinished or rejected download must not stay behind under this extension.
            if (entry.path().extension() == ".download") return true;
        }
        return false;
    }
    // Every program start goes through the recorded shell, so the call count is the number of
    // starts.
    std::size_t starts() const { return memory.shell.calls.size(); }
};

// An empty file name means the running program. The result is 1 and the name comes back as the
// installed program's path. The new bytes go only to the suite folder, and that copy is started
// with the restart line, which keeps the given argument.
TEST_F(UpdateCheckTest, ANewerVersionOfTheRunningProgramIsStagedAndStartedInItsPlace) {
    memory.systemInfo.arguments = {u"pnr=19121212-1212"};
    serverWith("4.01.0", {fileReply(program(u"4.01.0"))});
    UString fileName;
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 1);
    EXPECT_EQ(fileName, folders.programFile);
    EXPECT_EQ(fileBytes(stagedPath(kOwnName)), program(u"4.01.0"));
    EXPECT_EQ(fileBytes(programPath()), program(u"4.00.1"));  // the installed program is never written over
    EXPECT_FALSE(leftoverDownloads());
    ASSERT_EQ(starts(), 1u);
    const platform::RecordingShell::Call& start = memory.shell.calls[0];
    EXPECT_EQ(start.operation, u"Open");
    EXPECT_EQ(start.file, suitePath(kOwnName));
    // The start's working folder is the program folder with a trailing slash, not the suite
    // folder.
    EXPECT_EQ(start.directory, platform::fromUtf8(folders.programFolder.string() + "/"));
    EXPECT_EQ(start.show, platform::ShowCommand::ShowNormal);
    EXPECT_TRUE(start.parameters.starts_with(u"\"RESTARTING=1\" \"pnr=19121212-1212\" \"ENCRYPTEDUSNAME="));
    // Both requests name the running program's bare file name.
    EXPECT_EQ(requestsContaining("\xA4GETNEWVERSION:KalvexFloater.exe:KLINIK-PC07:0:GETNEWVERSION\xA4"), 1);
    EXPECT_EQ(requestsContaining("\xA4GETNEWCLIENT:KalvexFloater.exe:KLINIK-PC07:0:GETNEWCLIENT\xA4"), 1);
}

// Equal versions give 3, with no file request and no start.
TEST_F(UpdateCheckTest, TheSameVersionOnTheServerNeedsNoDownload) {
    serverWith("4.00.1", {});
    UString fileName;
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 3);
    EXPECT_EQ(requestsContaining("GETNEWCLIENT"), 0);
    EXPECT_EQ(starts(), 0u);
}

// For another program, the new version is still fetched and staged under the same name. The result
// is 3, fileName is unchanged and nothing starts.
TEST_F(UpdateCheckTest, AnotherProgramIsStagedWithoutBeingStarted) {
    serverWith("4.01.0", {fileReply(program(u"4.01.0"))});
    UString fileName = suitePath(kProgressName);
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 3);
    EXPECT_EQ(fileName, suitePath(kProgressName));
    EXPECT_EQ(fileBytes(stagedPath(kProgressName)), program(u"4.01.0"));
    EXPECT_EQ(starts(), 0u);
}

// The check must accept the file even though its reads together span far more than the 30-second
// limit.
TEST_F(UpdateCheckTest, AFileInPiecesIsCollectedAndEachPieceStartsTheSilenceTimeOutOver) {
    serverOfVersion();
    answer("GETNEWVERSION", {newVersionReply("4.01.0")});
    const std::string reply = fileReply(program(u"4.01.0"));
    // Pieces 20 s apart: together far beyond the 30-second time-out, each within it.
    platform::ScriptedAnswer rule{"GETNEWCLIENT", {}, false, -1};
    // 97-byte slices, each 20 s after the one before; the last may be shorter, since substr stops
    // at the end.
    for (std::size_t at = 0; at < reply.size(); at += 97) rule.pieces.push_back({20'000, reply.substr(at, 97)});
    server().answers.push_back(rule);
    UString fileName = suitePath(kProgressName);
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 3);
    EXPECT_EQ(fileBytes(stagedPath(kProgressName)), program(u"4.01.0"));
}

// No staged copy exists, so the program folder's copy, already the server's version, is examined.
// Its path is returned in fileName and nothing is downloaded.
TEST_F(UpdateCheckTest, AFileThatExistsOnlyInTheProgramFolderIsExaminedThere) {
    putFile(folders.programFolder / kProgressName, program(u"4.01.0"));
    serverWith("4.01.0", {});
    UString fileName = suitePath(kProgressName);
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 3);
    EXPECT_EQ(fileName, platform::fromUtf8((folders.programFolder / kProgressName).string()));
    EXPECT_EQ(requestsContaining("GETNEWCLIENT"), 0);
}

// A staged copy already of the server's version is started at once (result 1), without a file
// request.
TEST_F(UpdateCheckTest, AStagedCopyOfTheServersVersionIsStartedWithoutADownload) {
    std::filesystem::create_directories(suiteFolder());
    putFile(stagedPath(kOwnName), program(u"4.01.0"));
    serverWith("4.01.0", {});
    UString fileName;
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 1);
    EXPECT_EQ(requestsContaining("GETNEWCLIENT"), 0);
    ASSERT_EQ(starts(), 1u);
    EXPECT_EQ(memory.shell.calls[0].file, suitePath(kOwnName));
}

TEST_F(UpdateCheckTest, ServerFetchingThenReadyAsksAgainAndKeepsBothTexts) {
    serverOfVersion();
    // The first GETNEWVERSION gets error 210 after 10 ms and error 212 twenty seconds later. The
    // client must then ask again, and the next rule answers with the version.
    server().answers.push_back(
        {"GETNEWVERSION", {{10, "ERROR: 210 Fetching"}, {20'000, "ERROR: 212 Ready"}}, false, 1});
    answer("GETNEWVERSION", {newVersionReply("4.01.0")});
    answer("GETNEWCLIENT", {fileReply(program(u"4.01.0"))});
    UString fileName;
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 1);
    EXPECT_EQ(requestsContaining("GETNEWVERSION"), 2);
    // Each error's text, without its "ERROR: " prefix, is appended followed by a carriage return.
    EXPECT_EQ(updateState().errorText, u"210 Fetching\r212 Ready\r");
}

// When code 209 is the only answer, the wait ends at the 30-second limit. The time-out box comes
// first, then the report carrying the server's last text.
TEST_F(UpdateCheckTest, AServerThatFetchesForeverEndsAfterThirtySeconds) {
    serverOfVersion();
    answer("GETNEWVERSION", {"ERROR: 209 Fetching"});
    expectBoxes(2);
    UString fileName;
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 3);
    ASSERT_EQ(boxTexts().size(), 2u);
    EXPECT_EQ(boxTexts()[0], u"Ingen kontakt med servern inom angiven tid (30 s)!");
    EXPECT_EQ(boxTexts()[1],
              u"Det gick inte kontrollera senaste verionen av KalvexFloater.exe mot servern!\r\rFelet är: 209 "
              u"Fetching\r");
}

// The version is fetched first, so the run keeps it. The silent server then fails the check's own
// connection after 5 s, and the existing program is used (result 3).
TEST_F(UpdateCheckTest, ATimeOutWhileConnectingIsShownAndTheExistingFileIsUsed) {
    serverOfVersion();
    ASSERT_EQ(MVGetServerVersion(), 4010);
    server().behaviour = platform::ScriptedServer::Behaviour::Silent;
    expectBoxes(2);
    UString fileName;
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 3);
    ASSERT_EQ(boxTexts().size(), 2u);
    EXPECT_EQ(boxTexts()[0], u"Ingen kontakt med servern inom angiven tid (5 s)!");
    EXPECT_EQ(boxTexts()[1], u"Det gick inte kontrollera senaste verionen av KalvexFloater.exe mot servern!");
}

// Code 213 ends the check at once, with only the report box and no time-out box.
TEST_F(UpdateCheckTest, Error213EndsTheCheckWithTheServersTextInTheReport) {
    serverOfVersion();
    answer("GETNEWVERSION", {"ERROR: 213 Version withdrawn"});
    expectBoxes(1);
    UString fileName;
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 3);
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0],
              u"Det gick inte kontrollera senaste verionen av KalvexFloater.exe mot servern!\r\rFelet är: 213 "
              u"Version withdrawn\r");
}

// When the named file exists nowhere, the same code 213 gives 0. The report then speaks of a
// failed download instead of a failed check.
TEST_F(UpdateCheckTest, AFailedDownloadOfAMissingFileIsReportedAndYieldsNothing) {
    serverOfVersion();
    answer("GETNEWVERSION", {"ERROR: 213 Unknown file"});
    expectBoxes(1);
    UString fileName = suitePath(kProgressName);
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 0);
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0],
              u"Det gick inte att ladda ner senaste versionen av VAVeredivaDidI4.exe!\r\rFelet är: 213 Unknown file\r");
}

TEST_F(UpdateCheckTest, AServerThatClosesMidFileLeavesNothingAndEndsAtTheTimeOut) {
    serverOfVersion();
    answer("GETNEWVERSION", {newVersionReply("4.01.0")});
    const std::string reply = fileReply(program(u"4.01.0"));
    // Half the file is sent, then the connection closes. No staged copy may appear and nothing may
    // start.
    server().answers.push_back({"GETNEWCLIENT", {{10, reply.substr(0, reply.size() / 2)}}, true, -1});
    expectBoxes(2);
    UString fileName;
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 3);
    // The closed connection is reported as the 30-second time-out.
    EXPECT_EQ(boxTexts()[0], u"Ingen kontakt med servern inom angiven tid (30 s)!");
    EXPECT_FALSE(std::filesystem::exists(stagedPath(kOwnName)));
    EXPECT_EQ(starts(), 0u);
}

TEST_F(UpdateCheckTest, ADownloadThatNeverEndsIsGivenUpAfterThirtyMinutes) {
    serverOfVersion();
    answer("GETNEWVERSION", {newVersionReply("4.01.0")});
    // After the reply's opening, 200 pieces of 64 bytes come 20 s apart. Each stays within the 30
    // s silence limit, but together they take 4000 s, beyond the 30-minute limit.
    platform::ScriptedAnswer endless{"GETNEWCLIENT", {{10, "#DATASTART#\xA4RETNEWCLIENT:"}}, false, -1};
    for (int piece = 0; piece < 200; ++piece) endless.pieces.push_back({20'000, std::string(64, 'x')});
    server().answers.push_back(endless);
    expectBoxes(2);
    const std::uint64_t start = memory.widgetset.nowMs();
    UString fileName;
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 3);
    // The check ends no sooner than kLongestDownloadMs on the virtual clock.
    EXPECT_GE(memory.widgetset.nowMs() - start, static_cast<std::uint64_t>(kLongestDownloadMs));
    ASSERT_EQ(boxTexts().size(), 2u);
    EXPECT_EQ(boxTexts()[0], u"Nedladdningen av KalvexFloater.exe avbröts efter 30 minuter.");
    EXPECT_EQ(boxTexts()[1],
              u"Det gick inte kontrollera senaste verionen av KalvexFloater.exe mot servern!\r\rFelet är: "
              u"Nedladdningen av KalvexFloater.exe avbröts efter 30 minuter.\r");
    // The form's DataNotReady flag must be cleared after the download is given up.
    EXPECT_FALSE(UpdateProgramForm().DataNotReady);
}

TEST_F(UpdateCheckTest, AReplyBeyondTheLimitIsDroppedAndReported) {
    // A limit of 100 bytes, far below the file's reply, which is sent as 300 bytes and then the
    // rest.
    updateState().longestReplyBytes = 100;
    const std::string reply = fileReply(program(u"4.01.0"));
    serverWith("4.01.0", {reply.substr(0, 300), reply.substr(300)});
    expectBoxes(1);
    UString fileName;
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 3);
    EXPECT_EQ(boxTexts()[0],
              u"Det gick inte kontrollera senaste verionen av KalvexFloater.exe mot servern!\r\rFelet är: Svaret "
              u"från servern var större än tillåtet och togs inte emot.\r");
    // The dropped reply leaves no bytes in the payload stream.
    EXPECT_TRUE(updateState().payloadStream.empty());
}

// A download that is not the whole, right program is reported and never kept or started.
struct BadFileCase {
    const char* name;
    std::string (*payload)(const toolbox::TMVCipher& cipher);
    const char16_t* reason;
};

// The cipher's own byte encryption, so a case can encipher any bytes, whether an image or not.
std::string enciphered(const toolbox::TMVCipher& cipher, const std::string& bytes) {
    return cipher.EncryptBytes(bytes);
}

// Starts from a 32-bit image of the server's version 4.01.0. A case then differs from a good
// download only in what its change sets.
std::string imageOf(void (*change)(ProgramImage&)) {
    ProgramImage image;
    image.tables = {{u"041D04E4", u"4.01.0"}};
    change(image);
    return image.build();
}

const BadFileCase kBadFiles[] = {
    {"LengthNotAMultipleOf8",
     [](const toolbox::TMVCipher& cipher) {
         const std::string whole = enciphered(cipher, imageOf([](ProgramImage&) {}));
         // Cutting three bytes off the end leaves a length that is not a multiple of the 8-byte
         // block.
         return whole.substr(0, whole.size() - 3);
     },
     u"Filen som servern skickade gick inte att dekryptera: Invalid file format"},
    {"LastBlockCountAbove7",
     [](const toolbox::TMVCipher& cipher) {
         std::string whole = enciphered(cipher, imageOf([](ProgramImage&) {}));
         // Replaces the final 8-byte block while keeping the length right, so only that block's
         // content is wrong.
         const toolbox::CipherBlock last = cipher.EncryptBlock({1, 2, 3, 4, 5, 6, 7, 9});
         whole.replace(whole.size() - 8, 8, std::string(last.begin(), last.end()));
         return whole;
     },
     u"Filen som servern skickade gick inte att dekryptera: Invalid file format"},
    {"NotAProgram", [](const toolbox::TMVCipher& cipher) { return enciphered(cipher, "Not found: the page"); },
     u"Filen är inget Windows-program."},
    {"SixtyFourBitProgram",
     [](const toolbox::TMVCipher& cipher) {
         return enciphered(cipher, imageOf([](ProgramImage& image) {
                               // A 0x8664 machine with a PE32+ optional header is refused for this
                               // computer's kind of Windows.
                               image.machine = 0x8664;
                               image.plus = true;
                           }));
     },
     u"Filen är inget program för den här datorns slags Windows."},
    {"Library",
     [](const toolbox::TMVCipher& cipher) {
         // Adds the 0x2000 bit to the default characteristics 0x0102.
         return enciphered(cipher, imageOf([](ProgramImage& image) { image.characteristics = 0x2102; }));
     },
     u"Filen är inget program för den här datorns slags Windows."},
    {"AnotherVersion",
     [](const toolbox::TMVCipher& cipher) {
         // A well-formed program whose version resource says 4.00.9, while the server announced
         // 4.01.0.
         return enciphered(cipher, imageOf([](ProgramImage& image) { image.tables = {{u"041D04E4", u"4.00.9"}}; }));
     },
     u"Filen har version 4.00.9, men servern angav version 4.01.0."},
    {"NoVersion",
     [](const toolbox::TMVCipher& cipher) {
         // Without the resource section there is no version, which the report shows as "(ingen)".
         return enciphered(cipher, imageOf([](ProgramImage& image) { image.withResources = false; }));
     },
     u"Filen har version (ingen), men servern angav version 4.01.0."},
};

class BadDownloadTest : public UpdateCheckTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadDownloadTest, IsReportedAndTheOldFileIsKept) {
    std::filesystem::create_directories(suiteFolder());
    // A staged 4.00.5 copy that must survive each rejected download untouched.
    putFile(stagedPath(kOwnName), program(u"4.00.5"));
    serverWith("4.01.0",
               {"#DATASTART#\xA4RETNEWCLIENT:" + GetParam().payload(cipher) + ":RETNEWCLIENT\xA4#DATAEND#\r\n"});
    expectBoxes(1);
    UString fileName;
    // Result 2: a newer version existed but could not be used. The case's reason stands between
    // the box's fixed texts.
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 2);
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0], u"Den nya versionen av KalvexFloater.exe från servern kan inte användas.\r\r" +
                                 UString(GetParam().reason) + u"\r\rDen version som redan finns används tills vidare.");
    EXPECT_EQ(fileBytes(stagedPath(kOwnName)), program(u"4.00.5"));
    EXPECT_FALSE(leftoverDownloads());
    EXPECT_EQ(starts(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, BadDownloadTest, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFileCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(UpdateCheckTest, AStagedCopyInUseIsNotReplacedAndTheUserIsTold) {
    std::filesystem::create_directories(suiteFolder());
    putFile(stagedPath(kOwnName), program(u"4.00.5"));
    // The staged copy is locked, so the download cannot take its place. The result is 2, the box
    // names the suite folder, the old bytes stay and no download file is left.
    memory.fileSystem.lockedFiles.push_back(suitePath(kOwnName));
    serverWith("4.01.0", {fileReply(program(u"4.01.0"))});
    expectBoxes(1);
    UString fileName;
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 2);
    EXPECT_EQ(boxTexts()[0],
              u"Det fanns en ny version av KalvexFloater.exe tillgänglig. Den gick dock inte att spara "
              u"ner i katalogen \r" +
                  platform::fromUtf8(suiteFolder().string() + "/") + u"!");
    EXPECT_EQ(fileBytes(stagedPath(kOwnName)), program(u"4.00.5"));
    EXPECT_FALSE(leftoverDownloads());
    EXPECT_EQ(starts(), 0u);
}

// A program that runs from its own staged copy never starts that same file again, whatever the server says.
TEST_F(UpdateCheckTest, AProgramRunningFromItsStagedCopyDoesNotStartItself) {
    std::filesystem::create_directories(suiteFolder());
    putFile(stagedPath(kOwnName), program(u"4.00.1"));
    // The running program is the staged copy itself.
    memory.systemInfo.program = suitePath(kOwnName);
    // The file system would even let the download replace the running file; the start is still refused.
    serverWith("4.01.0", {fileReply(program(u"4.01.0"))});
    UString fileName;
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 3);
    EXPECT_EQ(starts(), 0u);
}

TEST_F(UpdateCheckTest, AProgramRunningFromItsLockedStagedCopyKeepsRunningIt) {
    std::filesystem::create_directories(suiteFolder());
    putFile(stagedPath(kOwnName), program(u"4.00.1"));
    memory.systemInfo.program = suitePath(kOwnName);
    // This time the running staged copy is also locked, so the download is refused with one box
    // and result 2. The running file keeps its bytes.
    memory.fileSystem.lockedFiles.push_back(suitePath(kOwnName));
    serverWith("4.01.0", {fileReply(program(u"4.01.0"))});
    expectBoxes(1);
    UString fileName;
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 2);
    EXPECT_EQ(fileBytes(stagedPath(kOwnName)), program(u"4.00.1"));
    EXPECT_EQ(starts(), 0u);
}

// Without a server only staged copies count.
struct OfflineCase {
    const char* name;
    const char16_t* staged;  // the staged copy's version; nullptr: none
    int result;
    bool started;
};

class OfflineOwnProgramTest : public UpdateCheckTest, public ::testing::WithParamInterface<OfflineCase> {};

// Only a staged copy's version, set by the case, is compared with the installed 4.00.1.
TEST_P(OfflineOwnProgramTest, StartsOnlyANewerStagedCopy) {
    if (GetParam().staged != nullptr) {
        std::filesystem::create_directories(suiteFolder());
        putFile(stagedPath(kOwnName), program(GetParam().staged));
    }
    noServer();
    UString fileName;
    EXPECT_EQ(MVCheckForNewExeFile(fileName), GetParam().result);
    EXPECT_EQ(starts(), GetParam().started ? 1u : 0u);
    // Every box that noServer expects was shown.
    EXPECT_EQ(memory.widgetset.pendingAnswers(), 0u);
}

// A newer staged copy gives 1 and is started; an equal or older one gives 0; no staged copy gives
// 3.
INSTANTIATE_TEST_SUITE_P(
    Staged, OfflineOwnProgramTest,
    ::testing::Values(OfflineCase{"Newer", u"4.01.0", 1, true}, OfflineCase{"Equal", u"4.00.1", 0, false},
                      OfflineCase{"Older", u"4.00.0", 0, false}, OfflineCase{"None", nullptr, 3, false}),
    [](const ::testing::TestParamInfo<OfflineCase>& info) { return std::string(info.param.name); });

// Files without version resources are compared by last write time. The installed Tool.exe is 30
// days old, and the staged copy is first 60 days old, then new.
TEST_F(UpdateCheckTest, WithoutVersionResourcesFilesAreComparedByTheirDateStamps) {
    const std::filesystem::path local = folders.programFolder / "Tool.exe";
    std::filesystem::create_directories(suiteFolder());
    putFile(local, "MZ no version here");
    putFile(stagedPath("Tool.exe"), "MZ nor here");
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(local, now - std::chrono::hours(24 * 30));
    noServer();
    UString fileName = platform::fromUtf8(local.string());

    std::filesystem::last_write_time(stagedPath("Tool.exe"), now - std::chrono::hours(24 * 60));
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 0);  // the staged copy is older
    std::filesystem::last_write_time(stagedPath("Tool.exe"), now);
    // With the staged copy now newer than the installed one, the result is 3.
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 3);
}

// With no server and no copy in either folder, the result is 0.
TEST_F(UpdateCheckTest, WithoutServerAMissingFileWithoutStagedCopyIsNothing) {
    noServer();
    UString fileName = suitePath(kProgressName);
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 0);
}

// "Invalid input!" reads as version 1260, below the lowest, so the only box is the old-server
// notice. No file request is sent and the result is 3.
TEST_F(UpdateCheckTest, AnOldServerCountsAsNoServer) {
    answer("GETSERVERVERSION", {"Invalid input!"});
    expectBoxes(1);
    UString fileName;
    EXPECT_EQ(MVCheckForNewExeFile(fileName), 3);
    EXPECT_EQ(requestsContaining("GETNEWVERSION"), 0);
}

}  // namespace
}  // namespace update::testing
