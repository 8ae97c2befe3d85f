// The stand-in update server's framing: requests taken out of the bytes however they are split, replies in the
// bytes the suite's programs expect, a served file that the floater's cipher gives back whole, and the files and
// answers the options choose. The server itself is proven against the real floater in the end-to-end tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/FloaterCipherKey.h"
#include "tests/update/ProgramImageBuilder.h"
#include "toolbox/Cipher.h"
#include "tools/update-server/Protocol.h"
#include "tools/update-server/ServedFiles.h"
#include "tools/update-server/ServerOptions.h"

namespace updateserver {
namespace {

const std::string kVersionRequest = "\xA4GETNEWVERSION:KalvexFloater.exe:KLINIK-PC7:0:GETNEWVERSION\xA4";

TEST(UpdateServerFramingTest, ARequestSplitAnywhereComesOutOnceWhole) {
    for (std::size_t split = 0; split <= kVersionRequest.size(); ++split) {
        SCOPED_TRACE(split);
        RequestReader reader;
        reader.append("noise before the request");
        reader.append(std::string_view(kVersionRequest).substr(0, split));
        if (split < kVersionRequest.size()) {
            ASSERT_FALSE(reader.next());
        }
        reader.append(std::string_view(kVersionRequest).substr(split));
        const std::optional<Request> request = reader.next();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->kind, "GETNEWVERSION");
        EXPECT_EQ(request->fields, (std::vector<std::string>{"KalvexFloater.exe", "KLINIK-PC7", "0"}));
        EXPECT_FALSE(reader.next());
    }
}

TEST(UpdateServerFramingTest, RequestsInOneReadComeOutInTurnAndAMisshapenOneHasNoKind) {
    RequestReader reader;
    reader.append("\xA4GETSERVERVERSION:PC:0:GETSERVERVERSION\xA4\xA4GETNEWCLIENT:a.exe:PC:0:GETNEWVERSION\xA4" +
                  kVersionRequest);
    EXPECT_EQ(reader.next()->kind, "GETSERVERVERSION");
    EXPECT_EQ(reader.next()->kind, "") << "the closing tag names another request";
    EXPECT_EQ(reader.next()->kind, "GETNEWVERSION");
    EXPECT_FALSE(reader.next());
}

TEST(UpdateServerFramingTest, RepliesAreTheProtocolsBytes) {
    EXPECT_EQ(textReply("RETNEWVERSION", "4.00.2", false), "\xA4RETNEWVERSION:4.00.2:RETNEWVERSION\xA4");
    EXPECT_EQ(textReply("RETSERVERVERSION", "4.00.0", true),
              "#DATASTART#\xA4RETSERVERVERSION:4.00.0:RETSERVERVERSION\xA4#DATAEND#\r\n");
    EXPECT_EQ(errorReply("210 H\xE4mtar", false), "ERROR: 210 H\xE4mtar");
    const FileReply file = fileReply("payload");
    EXPECT_EQ(file.opening, "#DATASTART#\xA4RETNEWCLIENT:");
    EXPECT_EQ(file.payload, "payload");
    EXPECT_EQ(file.closing, ":RETNEWCLIENT\xA4#DATAEND#\r\n");
}

TEST(UpdateServerFramingTest, TheFloatersCipherGivesTheServedFileBackWhole) {
    const toolbox::TMVCipher floaterCipher(app::floaterCipherKey());
    for (const std::string& file : {std::string(), std::string("MZ\x90\0\x03", 5), std::string(4096, '\xA4')}) {
        const std::string wire = encipheredForTheWire(file);
        EXPECT_EQ(wire.size() % 8, 0u);
        EXPECT_EQ(wire.size(), (file.size() / 8 + 1) * 8) << "the final block is always there";
        EXPECT_EQ(floaterCipher.DecryptBytes(wire), file);
    }
}

class ServedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        options.folder = folder;
        update::testing::ProgramImage image;
        image.tables = {{u"041D04E4", u"4.00.2"}};
        write("KalvexFloater.exe", image.build());
        write("readme.txt", "no program");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kf-served-files-" + std::to_string(::getpid()));
    ServerOptions options;
};

TEST_F(ServedFilesTest, AFileIsFoundByNameWithoutRegardToCaseWithTheVersionOfItsResource) {
    const std::optional<ServedFile> file = findServedFile(options, "KALVEXFLOATER.EXE");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name, "KalvexFloater.exe");
    EXPECT_EQ(file->version, "4.00.2");
    EXPECT_EQ(findServedFile(options, "readme.txt")->version, std::nullopt);
}

TEST_F(ServedFilesTest, AVersionGivenInTheOptionsComesBeforeTheResource) {
    applyOption(options, "--version=kalvexfloater.exe=4.01.0", false);
    EXPECT_EQ(findServedFile(options, "KalvexFloater.exe")->version, "4.01.0");
}

TEST_F(ServedFilesTest, OnlyBareNamesOfTheFolderAreServed) {
    write("..\\outside.exe", "x");
    for (const char* name : {"", ".", "..", "../KalvexFloater.exe", "..\\outside.exe", "sub/KalvexFloater.exe",
                             "C:KalvexFloater.exe", "missing.exe"}) {
        EXPECT_FALSE(findServedFile(options, name)) << name;
    }
}

TEST_F(ServedFilesTest, TheControlFileChangesTheAnswersButNotWhereTheServerListens) {
    options.controlFile = folder / "control.txt";
    write("control.txt",
          "\xEF\xBB\xBF# answers for the next test\r\n--on-new-version=error=213 Avbrutet\r\n\r\n"
          "--fetching-code=209\n");
    const ServerOptions now = withControlFile(options);
    EXPECT_EQ(now.onNewVersion.answer, Answer::Error);
    EXPECT_EQ(now.onNewVersion.errorText, "213 Avbrutet");
    EXPECT_EQ(now.fetchingCode, "209");
    write("control.txt", "--port=108\n");
    EXPECT_THROW(withControlFile(options), std::invalid_argument);
    write("control.txt", "--on-server-version=cut\n");
    EXPECT_THROW(withControlFile(options), std::invalid_argument) << "only the file can be cut";
}

}  // namespace
}  // namespace updateserver
