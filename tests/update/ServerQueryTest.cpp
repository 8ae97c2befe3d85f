// QueryServer and MVGetServerVersion against the scripted server: the reply forms, replies in pieces and cut at
// any byte, the connection's failures and the time-outs on the virtual clock, and the server row.
#include <gtest/gtest.h>

#include "tests/update/UpdateFixture.h"
#include "update/ServerQuery.h"
#include "update/UpdateRequests.h"
#include "update/UpdateState.h"

namespace update::testing {
namespace {

// The box expected whenever the server version comes out below kLowestServerVersion, which
// includes 0 after any failure.
constexpr char16_t kNeedsNewerServer[] =
    u"Programmet kräver version 4.00.0 eller senare av uppdateringsservern.\r\rKontakta Mervanta för hjälp med "
    u"uppgraderingen av servern.";

class ServerQueryTest : public UpdateFixture {};

// The request is framed by the 0xA4 byte and repeats its command at the end. The client's name and
// the product number 0 sit between.
TEST_F(ServerQueryTest, SendsTheServerVersionRequestWithTheClientNameAndProductNumberZero) {
    serverOfVersion();
    EXPECT_EQ(MVGetServerVersion(), 4010);
    ASSERT_EQ(server().requests.size(), 1u);
    EXPECT_EQ(server().requests[0], "\xA4GETSERVERVERSION:KLINIK-PC07:0:GETSERVERVERSION\xA4");
}

// These two put the file name right after the command, and only the bare name without any folder.
TEST_F(ServerQueryTest, TheOtherRequestsNameTheBareFileName) {
    EXPECT_EQ(newVersionRequest(u"VAVeredivaDidI4.exe"),
              "\xA4GETNEWVERSION:VAVeredivaDidI4.exe:KLINIK-PC07:0:GETNEWVERSION\xA4");
    EXPECT_EQ(newClientRequest(u"KalvexFloater.exe"),
              "\xA4GETNEWCLIENT:KalvexFloater.exe:KLINIK-PC07:0:GETNEWCLIENT\xA4");
}

// The first answer is kept for the run, so two calls make one request. A later QueryServer goes
// over the same single connection and returns the version as text, unconverted.
TEST_F(ServerQueryTest, TheServerVersionIsAskedOncePerRunAndTheConnectionStaysOpen) {
    serverOfVersion();
    EXPECT_EQ(MVGetServerVersion(), 4010);
    EXPECT_EQ(MVGetServerVersion(), 4010);
    EXPECT_EQ(server().requests.size(), 1u);
    EXPECT_EQ(QueryServer(serverVersionRequest()), u"4.01.0");
    EXPECT_EQ(server().connections, 1);
}

// One scripted reply. pieces are the successive reads of the socket, version is the expected
// MVGetServerVersion result, and boxes counts the other boxes.
struct ReplyCase {
    const char* name;
    std::vector<std::string> pieces;
    long long version;
    int boxes;  // besides the box about an old server, which every version below 3980 brings
};

class ServerVersionReplyTest : public UpdateFixture, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ServerVersionReplyTest, GivesTheVersionNumberOrZero) {
    const ReplyCase& replyCase = GetParam();
    answer("GETSERVERVERSION", replyCase.pieces);
    // Any result below the lowest version, 0 included, brings the old-server box, so every failing
    // case expects it too.
    const bool old = replyCase.version < kLowestServerVersion;
    expectBoxes(replyCase.boxes + (old ? 1 : 0));
    EXPECT_EQ(MVGetServerVersion(), replyCase.version);
    // No box answer queued by expectBoxes is left over, so the expected count of boxes was exact.
    EXPECT_EQ(memory.widgetset.pendingAnswers(), 0u);
    if (old) {
        EXPECT_EQ(boxTexts().back(), kNeedsNewerServer);
    }
}

// An unwrapped version reply, which MVGetServerVersion gives as 4010.
const std::string kVersion = "\xA4RETSERVERVERSION:4.01.0:RETSERVERVERSION\xA4";

// A wrapped reply may come in any number of reads, even with its end marker split; an unwrapped
// one counts only whole. A missing closing tag or end marker, letters, a sign or oversized parts
// give 0, as do an error, a blank read and silence. "Invalid input!" gives 1260.
INSTANTIATE_TEST_SUITE_P(
    Replies, ServerVersionReplyTest,
    ::testing::Values(ReplyCase{"Unwrapped", {kVersion}, 4010, 0},
                      ReplyCase{"Wrapped", {"#DATASTART#" + kVersion + "#DATAEND#\r\n"}, 4010, 0},
                      ReplyCase{"WrappedInThreeReads",
                                {"#DATASTART#\xA4RETSERVER", "VERSION:4.0", "1.0:RETSERVERVERSION\xA4#DATAEND#\r\n"},
                                4010,
                                0},
                      ReplyCase{
                          "WrappedWithTheEndMarkerCutInTwo", {"#DATASTART#" + kVersion + "#DATA", "END#\r\n"}, 4010, 0},
                      ReplyCase{"OldServer", {"Invalid input!"}, 1260, 0},
                      ReplyCase{"OldServerWrapped", {"#DATASTART#Invalid input!#DATAEND#\r\n"}, 1260, 0},
                      ReplyCase{"WithoutItsClosingTag", {"\xA4RETSERVERVERSION:4.01.0"}, 0, 0},
                      ReplyCase{"WrappedWithoutItsEndMarker", {"#DATASTART#" + kVersion}, 0, 0},
                      ReplyCase{"VersionWithLetters", {"\xA4RETSERVERVERSION:4.0a.1:RETSERVERVERSION\xA4"}, 0, 0},
                      ReplyCase{"NegativeVersion", {"\xA4RETSERVERVERSION:-4.01.0:RETSERVERVERSION\xA4"}, 0, 0},
                      ReplyCase{"HugeVersion", {"\xA4RETSERVERVERSION:99999.99999.99999:RETSERVERVERSION\xA4"}, 0, 0},
                      // An error answers the request with an empty text; a code the client does not know is shown once.
                      ReplyCase{"ErrorReply", {"ERROR: 500 Internal"}, 0, 1},
                      ReplyCase{"GiveUpError", {"ERROR: 213 Not available"}, 0, 0},
                      ReplyCase{"BlankRead", {"  \r\n"}, 0, 0}, ReplyCase{"NoAnswer", {}, 0, 0}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// Code 500 is not one the client knows, so the box shows the text after the "ERROR: " prefix.
// errorText keeps the same text with a trailing carriage return.
TEST_F(ServerQueryTest, AnUnknownErrorCodeShowsTheServersText) {
    answer("GETSERVERVERSION", {"ERROR: 500 Internal"});
    expectBoxes(2);
    EXPECT_EQ(QueryServer(serverVersionRequest()), u"");
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_EQ(boxTexts()[0], u"Servern svarade med följande meddelande:\r\r500 Internal");
    EXPECT_EQ(updateState().errorText, u"500 Internal\r");
}

// A wrapped reply may be cut anywhere: wherever the first read ends, the reply is read right.
TEST_F(ServerQueryTest, AWrappedReplyCutAtAnyByteIsReadWhole) {
    // kVersion inside its start and end markers.
    const std::string reply = wrapped(kVersion);
    // Cuts run from 1 to size - 1, so neither of the two reads is empty.
    for (std::size_t cut = 1; cut < reply.size(); ++cut) {
        SCOPED_TRACE("cut after byte " + std::to_string(cut));
        // Drops the previous cut's rule, so only this cut's script answers.
        server().answers.clear();
        answer("GETSERVERVERSION", {reply.substr(0, cut), reply.substr(cut)}, 1);
        EXPECT_EQ(QueryServer(serverVersionRequest()), u"4.01.0");
    }
}

// An unwrapped reply must come in one read: cut anywhere, it is no reply, and the request ends at its time-out.
TEST_F(ServerQueryTest, AnUnwrappedReplyCutAtAnyByteEndsInTheTimeOut) {
    // Every cut must fail, including cuts that fall inside the tags.
    for (std::size_t cut = 1; cut < kVersion.size(); ++cut) {
        SCOPED_TRACE("cut after byte " + std::to_string(cut));
        server().answers.clear();
        answer("GETSERVERVERSION", {kVersion.substr(0, cut), kVersion.substr(cut)}, 1);
        EXPECT_EQ(QueryServer(serverVersionRequest()), u"");
        // The failure must be the time-out, not a rejected reply.
        EXPECT_TRUE(updateState().replyTimedOut);
    }
}

TEST_F(ServerQueryTest, ASilentServerEndsTheRequestAfterFiveSecondsOfTheVirtualClock) {
    // A rule for a command nobody sends, so the version request gets no answer at all.
    answer("NOTHING", {});
    const std::uint64_t start = memory.widgetset.nowMs();
    EXPECT_EQ(QueryServer(serverVersionRequest()), u"");
    EXPECT_TRUE(updateState().replyTimedOut);
    // Measured on the fixture's virtual clock, so the test waits no real time.
    EXPECT_GE(memory.widgetset.nowMs() - start, 5000u);
    // After the time-out, the form's socket timer must be stopped.
    EXPECT_FALSE(UpdateProgramForm().SocketTimer.enabled());
}

// One server row (address and port) and the socket error code its box must name; 0 means no code.
struct ConnectCase {
    const char* name;
    UString server;
    long long port;
    int errorCode;
};

class ConnectFailureTest : public UpdateFixture, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(ConnectFailureTest, IsShownWithTheSocketsErrorCode) {
    const ConnectCase& connectCase = GetParam();
    putServerRow(connectCase.server, connectCase.port);
    memory.network.server(u"10.0.0.9", 4001).behaviour = platform::ScriptedServer::Behaviour::Refuses;
    memory.network.server(u"10.0.0.10", 4001).behaviour = platform::ScriptedServer::Behaviour::Silent;
    // The connection box comes first; then, since the version is 0, the old-server box.
    expectBoxes(2);
    EXPECT_EQ(MVGetServerVersion(), 0);
    ASSERT_EQ(boxTexts().size(), 2u);
    EXPECT_EQ(boxTexts()[0], u"Det gick inte att ansluta till uppdateringsservern (felkod " +
                                 platform::intToText(connectCase.errorCode) + u").\r\rKontrollera inställningarna!");
    EXPECT_EQ(boxTexts()[1], kNeedsNewerServer);
    // A socket that reported an error is not used again.
    if (connectCase.errorCode != 0) {
        // Two sockets are expected for each case that has an error code; the silent case is left
        // out.
        EXPECT_EQ(memory.network.socketsCreated(), 2u);
    }
}

// Ports below 0 or above 65535 must give AddressNotValid, and so must 5,000,000,000, which does
// not fit in 32 bits. A name that cannot be looked up gives HostNotFound.
INSTANTIATE_TEST_SUITE_P(
    Failures, ConnectFailureTest,
    ::testing::Values(
        ConnectCase{"Refused", u"10.0.0.9", 4001, platform::socket_error::ConnectionRefused},
        ConnectCase{"NoServerThere", u"10.0.0.11", 4001, platform::socket_error::ConnectionRefused},
        ConnectCase{"UnresolvableName", u"updates.nowhere.invalid", 4001, platform::socket_error::HostNotFound},
        ConnectCase{"NegativePort", u"10.0.0.5", -4001, platform::socket_error::AddressNotValid},
        ConnectCase{"HugePort", u"10.0.0.5", 70000, platform::socket_error::AddressNotValid},
        ConnectCase{"PortBeyond32Bits", u"10.0.0.5", 5'000'000'000LL, platform::socket_error::AddressNotValid},
        // No answer at all: UpdateTimer ends the wait after 5 s, without an error code.
        ConnectCase{"SilentAddress", u"10.0.0.10", 4001, 0}),
    [](const ::testing::TestParamInfo<ConnectCase>& info) { return std::string(info.param.name); });

// The row's host name is resolved through hostNames, and a port of 0 in the row means port 108.
TEST_F(ServerQueryTest, AHostNameIsLookedUpAndAPortOfZeroIsPort108) {
    putServerRow(u"updates.klinik.local", 0);
    memory.network.hostNames[u"updates.klinik.local"] = u"10.0.0.7";
    // The rule answers after 10 ms with the unwrapped version reply.
    memory.network.server(u"10.0.0.7", 108).answers.push_back({"GETSERVERVERSION", {{10, kVersion}}, false, -1});
    EXPECT_EQ(MVGetServerVersion(), 4010);
}

// With no row, the user is asked for the address (no default) and then the port (default 108).
// Both answers are written under TABLENAME 'MVUpdateServer', the address in FIELDNAME and the port
// in COUNTER.
TEST_F(ServerQueryTest, AMissingServerRowIsAskedForAndStored) {
    removeServerRow();
    serverOfVersion();
    // Queued input answers are used in order: address first, then port.
    memory.widgetset.answerNextInput(u"10.0.0.5");
    memory.widgetset.answerNextInput(u"4001");
    EXPECT_EQ(MVGetServerVersion(), 4010);
    const auto& queries = memory.widgetset.inputQueries();
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[0].initialValue, u"");
    EXPECT_EQ(queries[1].initialValue, u"108");
    EXPECT_EQ(database.scalar(u"SELECT FIELDNAME FROM FIELDCOUNTERS WHERE TABLENAME = 'MVUpdateServer'"), u"10.0.0.5");
    EXPECT_EQ(database.scalar(u"SELECT COUNTER FROM FIELDCOUNTERS WHERE TABLENAME = 'MVUpdateServer'"), u"4001");
}

// A port that is not a number is stored as 108. The connection to port 108 then fails, giving the
// connection box, the old-server box and version 0.
TEST_F(ServerQueryTest, APortAnsweredWithLettersIsStoredAs108) {
    removeServerRow();
    memory.widgetset.answerNextInput(u"10.0.0.5");
    memory.widgetset.answerNextInput(u"port");
    expectBoxes(2);  // nobody listens on port 108 of that address
    EXPECT_EQ(MVGetServerVersion(), 0);
    EXPECT_EQ(database.scalar(u"SELECT COUNTER FROM FIELDCOUNTERS WHERE TABLENAME = 'MVUpdateServer'"), u"108");
}

}  // namespace
}  // namespace update::testing
