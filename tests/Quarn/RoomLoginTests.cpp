#include "Quarn/Wire/FrameSocket.h"
#include "Quarn/Wire/WireProtocol.h"
#include "tests/Quarn/LoopbackFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

class RoomLoginTest : public LoopbackFixture {};

std::vector<uint32_t> states(const std::vector<EngineEvent>& events) {
    std::vector<uint32_t> found;
    for (const auto& e : events)
        found.push_back(e.state);
    return found;
}

TEST_F(RoomLoginTest, LoginReportsLoggingInThenLoggedInOnTheEngineThreadsOnly) {
    const uint32_t handle = engine.login(broker->issueToken("desk", Role::controller), servers());
    controllers.push_back(handle);
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(engine.waitForState(handle, Kind::roomState, ConnectionControllerRoomLoggedIn));

    const auto events = engine.events(handle, Kind::roomState);
    EXPECT_EQ(states(events),
              (std::vector<uint32_t>{ConnectionControllerRoomLoggingIn, ConnectionControllerRoomLoggedIn}));
    for (const auto& e : events) {
        EXPECT_FALSE(e.onTestThread);
        EXPECT_FALSE(e.beforeCreatingCallReturned);
        EXPECT_EQ(e.code, 0);
    }
}

TEST_F(RoomLoginTest, ControlledRoomReportsCreatingThenCreated) {
    const uint32_t handle = createDevice("desk");
    EXPECT_EQ(states(engine.events(handle, Kind::roomState)),
              (std::vector<uint32_t>{ConnectionControlledRoomCreating, ConnectionControlledRoomCreated}));
    EXPECT_EQ(broker->members("desk"), (SignalBroker::Members{1, 0}));
}

TEST_F(RoomLoginTest, FailedLoginsEndLoggedOutWithTheirCode) {
    auto closed = SignalBroker::start();
    const std::string nowhere = closed->address();
    closed.reset();
    const std::string deviceToken = broker->issueToken("desk", Role::controlled);
    const std::string revoked = broker->issueToken("desk", Role::controller);
    broker->revokeToken(revoked);

    struct Case {
        const char* name;
        std::string token;
        std::vector<std::string> servers;
        int32_t code;
    };
    const std::vector<Case> cases{
        {"unknown token", "no-such-token", servers(), QuarnEmptyLoginResult},
        {"revoked token", revoked, servers(), QuarnEmptyLoginResult},
        {"token of the other side", deviceToken, servers(), QuarnEmptyLoginResult},
        {"no server", broker->issueToken("desk", Role::controller), {}, QuarnSocketConnectFailed},
        {"nobody listening", broker->issueToken("desk", Role::controller), {nowhere}, QuarnSocketConnectFailed},
        {"not an address", broker->issueToken("desk", Role::controller), {"desk"}, QuarnSocketConnectFailed},
        {"nobody on the local socket",
         broker->issueToken("desk", Role::controller),
         {"unix:@velkor-nobody-" + std::to_string(::getpid())},
         QuarnSocketConnectFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t handle = engine.login(c.token, c.servers);
        controllers.push_back(handle);
        ASSERT_NE(handle, 0u);
        ASSERT_TRUE(engine.waitForState(handle, Kind::roomState, ConnectionControllerRoomLogOut));
        const auto events = engine.events(handle, Kind::roomState);
        EXPECT_EQ(states(events),
                  (std::vector<uint32_t>{ConnectionControllerRoomLoggingIn, ConnectionControllerRoomLogOut}));
        EXPECT_EQ(events.back().code, c.code);
    }
}

// A broker whose "logged in" answer is cut short: no member id can be read from it, so the login has failed.
TEST_F(RoomLoginTest, AShortLoggedInAnswerIsAFailedLogin) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    std::thread fakeBroker([listener] {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        quarn::wire::FrameSocket socket(fd);
        quarn::wire::Frame frame;
        if (socket.read(frame, std::chrono::seconds(10)) != quarn::wire::FrameSocket::ReadResult::frame)
            return;
        const uint8_t shortAnswer[] = {uint8_t(quarn::wire::BrokerOp::loggedIn), 0, 7};
        socket.send(quarn::wire::kBroker, shortAnswer, sizeof shortAnswer);
        while (socket.read(frame, std::chrono::seconds(10)) == quarn::wire::FrameSocket::ReadResult::frame) {
        }
    });
    const uint32_t handle = engine.login("token", {"127.0.0.1:" + std::to_string(ntohs(address.sin_port))});
    controllers.push_back(handle);
    EXPECT_TRUE(engine.waitForState(handle, Kind::roomState, ConnectionControllerRoomLogOut));
    EXPECT_EQ(states(engine.events(handle, Kind::roomState)),
              (std::vector<uint32_t>{ConnectionControllerRoomLoggingIn, ConnectionControllerRoomLogOut}));
    EXPECT_EQ(engine.events(handle, Kind::roomState).back().code, QuarnEmptyLoginResult);
    fakeBroker.join();
    ::close(listener);
}

// The stand's devices log in on the broker's local socket, beside controllers on loopback: one room, one session.
TEST_F(RoomLoginTest, ADeviceOnTheLocalSocketServesControllersOnLoopback) {
    ASSERT_TRUE(broker->localAddress().starts_with("unix:@"));
    const uint32_t device = engine.create(broker->issueToken("desk", Role::controlled), {broker->localAddress()});
    devices.push_back(device);
    ASSERT_TRUE(engine.waitForState(device, Kind::roomState, ConnectionControlledRoomCreated));
    EXPECT_EQ(broker->members("desk"), (SignalBroker::Members{1, 0}));

    uint32_t peer = 0;
    const uint32_t handle = connectController("desk", device, &peer);
    ASSERT_NE(peer, 0u);
    EXPECT_EQ(controllerSend(handle, QuarnChannelText, "from the controller"), QuarnSuccess);
    EXPECT_EQ(deviceSend(device, peer, QuarnChannelText, "from the device"), QuarnSuccess);
    ASSERT_TRUE(engine.waitFor([&] { return !received(device, QuarnChannelText, Kind::peerData).empty(); }));
    ASSERT_TRUE(engine.waitFor([&] { return !received(handle, QuarnChannelText).empty(); }));
    EXPECT_EQ(received(device, QuarnChannelText, Kind::peerData).front(), "from the controller");
    EXPECT_EQ(received(handle, QuarnChannelText).front(), "from the device");
}

TEST_F(RoomLoginTest, NoHandleWithoutAToken) {
    EXPECT_EQ(controller().loginRoom(nullptr), 0u);
    const RoomParams empty{"", 0, nullptr, nullptr, 0, 0, 0, nullptr, 0, nullptr, 0};
    EXPECT_EQ(controller().loginRoom(&empty), 0u);
    EXPECT_EQ(controlled().createRoom(&empty), 0u);
}

TEST_F(RoomLoginTest, ConnectIsRefusedUntilLoggedIn) {
    const uint32_t handle = engine.login("no-such-token", servers());
    controllers.push_back(handle);
    ASSERT_TRUE(engine.waitForState(handle, Kind::roomState, ConnectionControllerRoomLogOut));
    const ConnectParams none{nullptr, 0, nullptr, 0};
    EXPECT_EQ(controller().connect(handle, &none), QuarnConnectionNotReady);
    EXPECT_EQ(controller().getConnectionStats(handle), QuarnConnectionNotReady);
}

TEST_F(RoomLoginTest, KickedControllersLeaveTheirSession) {
    const uint32_t device = createDevice("desk");
    const uint32_t handle = connectController("desk", device);

    EXPECT_EQ(broker->kickControllers("desk"), 1u);
    ASSERT_TRUE(engine.waitForState(handle, Kind::peerState, ConnectionPeerDisconnected));
    const auto rooms = engine.events(handle, Kind::roomState);
    EXPECT_EQ(rooms.back().state, ConnectionControllerRoomKickOut);
    EXPECT_EQ(controllerSend(handle, QuarnChannelControl, "x"), QuarnDataChannelNotReady);
    // The device sees its peer go.
    EXPECT_TRUE(engine.waitForState(device, Kind::peer, ConnectionPeerDisconnected));
}

TEST_F(RoomLoginTest, ASecondDeviceInTheRoomKicksTheFirstOut) {
    const uint32_t first = createDevice("desk");
    const uint32_t second = createDevice("desk");
    ASSERT_TRUE(engine.waitForState(first, Kind::roomState, ConnectionControlledRoomKickOut));
    EXPECT_TRUE(broker->waitForMembers("desk", {1, 0}));
    EXPECT_EQ(engine.events(second, Kind::roomState).back().state, ConnectionControlledRoomCreated);
}

TEST_F(RoomLoginTest, PushesReachEveryMemberOfTheRoom) {
    const uint32_t device = createDevice("desk");
    const uint32_t handle = loginController("desk");
    const uint32_t elsewhere = loginController("attic");
    const std::string text = R"({"type":"device_info_changed","data":{}})";

    EXPECT_EQ(broker->push("desk", text), 2u);
    ASSERT_TRUE(engine.waitForCount(handle, Kind::push, 1));
    ASSERT_TRUE(engine.waitForCount(device, Kind::push, 1));
    EXPECT_EQ(engine.events(handle, Kind::push).front().bytes, text);
    EXPECT_EQ(engine.events(device, Kind::push).front().bytes, text);

    EXPECT_EQ(broker->push("attic", Role::controller, "only"), 1u);
    ASSERT_TRUE(engine.waitForCount(elsewhere, Kind::push, 1));
    EXPECT_EQ(engine.events(handle, Kind::push).size(), 1u);
}

TEST_F(RoomLoginTest, ALostLinkEndsTheRoomWithoutAReconnectDelay) {
    const uint32_t device = createDevice("desk");
    const uint32_t handle = connectController("desk", device);

    EXPECT_EQ(broker->drop("desk", Role::controller), 1u);
    ASSERT_TRUE(engine.waitForState(handle, Kind::roomState, ConnectionControllerRoomLogOut));
    EXPECT_EQ(engine.events(handle, Kind::roomState).back().code, QuarnSignalConnectFailed);
    const auto peers = engine.events(handle, Kind::peerState);
    EXPECT_EQ(peers.back().state, ConnectionPeerError);
    EXPECT_EQ(peers.back().code, QuarnPeerConnectionFailed);
}

TEST_F(RoomLoginTest, ALostLinkLogsInAgainAfterTheReconnectDelay) {
    const uint32_t handle = loginController("desk", 20);

    EXPECT_EQ(broker->drop("desk", Role::controller), 1u);
    ASSERT_TRUE(engine.waitForCount(handle, Kind::roomState, 4));
    EXPECT_EQ(states(engine.events(handle, Kind::roomState)),
              (std::vector<uint32_t>{ConnectionControllerRoomLoggingIn, ConnectionControllerRoomLoggedIn,
                                     ConnectionControllerRoomLoggingIn, ConnectionControllerRoomLoggedIn}));
    EXPECT_TRUE(broker->waitForMembers("desk", {0, 1}));
}

TEST_F(RoomLoginTest, ReconnectingGivesUpWhenTheBrokerStaysAway) {
    const uint32_t handle = loginController("desk", 20);

    broker.reset();
    ASSERT_TRUE(engine.waitForState(handle, Kind::roomState, ConnectionControllerRoomLogOut));
    EXPECT_EQ(engine.events(handle, Kind::roomState).back().code, QuarnSignalReconnectError);
    broker = SignalBroker::start();
}

} // namespace
