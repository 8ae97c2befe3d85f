// Client sockets: connecting, sending and receiving bytes exactly, the server's close, and the failures, every
// outcome delivered by the message loop and never from inside the call that began it.
#include <string>

#include "tests/platform/contract/ContractFixture.h"

namespace contract {
namespace {

// Generous: the Wine run talks to a real listener on another thread.
constexpr int kWaitMs = 20'000;

class SocketContractTest : public ContractTest {
protected:
    SocketContractTest() {
        socket = contract().sockets().createClientSocket();
        socket->onConnect = [this] {
            events += "connect;";
            connects++;
        };
        socket->onRead = [this] { received += socket->receive(); };
        socket->onError = [this](int code) {
            events += "error;";
            errorCode = code;
        };
        socket->onDisconnect = [this] { events += "disconnect;"; };
    }
    bool waitFor(const std::function<bool()>& done) { return contract().processMessagesUntil(done, kWaitMs); }

    std::unique_ptr<platform::ClientSocket> socket;
    std::string events;
    std::string received;
    int connects = 0;
    int errorCode = 0;
};

// Every byte value, as a program file carries them.
std::string everyByte(std::size_t repeats) {
    std::string bytes;
    for (std::size_t r = 0; r < repeats; ++r) {
        for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

TEST_F(SocketContractTest, ConnectsSendsAndReceivesEveryByteThenSeesTheServerClose) {
    const std::string request = std::string("\xA4GETNEWCLIENT:A.exe:PC:0:GETNEWCLIENT\xA4") + '\0' + "end";
    const std::string reply = everyByte(64);
    socket->address = u"127.0.0.1";
    socket->port = contract().startLoopbackServer(request.size(), reply);
    socket->open();
    EXPECT_TRUE(socket->active());
    EXPECT_EQ(events, "");  // nothing is told from inside open()
    ASSERT_TRUE(waitFor([&] { return socket->connected() || errorCode != 0; }));
    ASSERT_TRUE(socket->connected()) << "error " << errorCode;
    EXPECT_TRUE(socket->send(request));
    ASSERT_TRUE(waitFor([&] { return events.find("disconnect;") != std::string::npos; }));
    EXPECT_EQ(received, reply);
    EXPECT_EQ(events, "connect;disconnect;");
    EXPECT_EQ(contract().receivedByServer(socket->port), request);
    EXPECT_FALSE(socket->connected());
    EXPECT_FALSE(socket->active());
    EXPECT_FALSE(socket->send("late"));
}

TEST_F(SocketContractTest, ARefusedConnectionIsAnErrorEvent) {
    socket->address = u"127.0.0.1";
    socket->port = contract().closedLoopbackPort();
    socket->open();
    EXPECT_EQ(events, "");
    ASSERT_TRUE(waitFor([&] { return errorCode != 0; }));
    EXPECT_EQ(errorCode, platform::socket_error::ConnectionRefused);
    EXPECT_EQ(events, "error;");
    EXPECT_FALSE(socket->connected());
    EXPECT_FALSE(socket->active());
}

TEST_F(SocketContractTest, APortOutsideTheRangeIsAnAddressThatIsNotValid) {
    for (const int port : {-1, 0, 65536, 2'000'000}) {
        SCOPED_TRACE(port);
        errorCode = 0;
        events.clear();
        socket->address = u"127.0.0.1";
        socket->port = port;
        socket->open();
        EXPECT_EQ(events, "");
        ASSERT_TRUE(waitFor([&] { return errorCode != 0; }));
        EXPECT_EQ(errorCode, platform::socket_error::AddressNotValid);
        EXPECT_EQ(connects, 0);
    }
}

TEST_F(SocketContractTest, AHostNameThatDoesNotResolveIsAnErrorEvent) {
    socket->host = u"kalvexfloater-no-such-host.invalid";
    socket->port = 4001;
    socket->open();
    EXPECT_EQ(events, "");
    ASSERT_TRUE(waitFor([&] { return errorCode != 0; }));
    EXPECT_EQ(connects, 0);
    EXPECT_FALSE(socket->active());
}

TEST_F(SocketContractTest, AClosedSocketReportsNothingMore) {
    socket->address = u"127.0.0.1";
    socket->port = contract().closedLoopbackPort();
    socket->open();
    socket->close();
    EXPECT_FALSE(socket->active());
    contract().processMessagesUntil([] { return false; }, 500);
    EXPECT_EQ(events, "");
}

}  // namespace
}  // namespace contract
