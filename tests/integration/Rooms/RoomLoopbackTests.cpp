// The rooms against the real engine stand-in, the development service and a simulated device, all on loopback.

#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/ControllerRoom/ProbingViewModel.h"
#include "Common/Tools/ProtobufFileApi/PbRpcManager.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Module/Room/HomePushActions.h"
#include "Proto/FeatureLevels.h"
#include "Proto/SessionMessages.h"
#include "Proto/VexoPb.h"
// The simulated device speaks the engine's own channel and state numbers.
#include "Quarn/quarn.h"
#include "tests/integration/APITestSupport.h"

#include <gmock/gmock.h>

namespace {

using streamer::ConnectionControllerRoomState;
using streamer::ConnectionPeerConnectionState;
using ::testing::ElementsAre;

constexpr char kDevice[] = "dev-win-01";

// A session model as far as these tests need one: it records what the room tells it, feeds its RPC layer, and
// can act at the moment the peer is reported connected.
class Session final : public StreamerDelegate, public ControllerConnectRoomDelegate {
public:
    std::vector<int64_t> roomStates;
    std::vector<int64_t> peerStates;
    bool onMainThread = true;
    std::shared_ptr<PbRpcManager> rpc;
    std::vector<bool> answersMatched;
    std::function<void()> onPeerConnected;

    void streamerConnectionControllerRoomState(ConnectionControllerRoomState state, int32_t, uint64_t) override {
        onMainThread = onMainThread && DispatchQueue::isMainThread();
        roomStates.push_back(int64_t(state));
    }
    void streamerConnectionControllerPeerState(ConnectionPeerConnectionState state, int32_t, uint64_t) override {
        onMainThread = onMainThread && DispatchQueue::isMainThread();
        peerStates.push_back(int64_t(state));
        if (state == ConnectionPeerConnectionState::connected && onPeerConnected)
            onPeerConnected();
    }
    void didReceivePbMessage(SentProtoBufMessageChannel, const VexoPb_Message& message) override {
        if (rpc && message.has_rpc_response())
            answersMatched.push_back(rpc->deliverAnswer(message.rpc_response()));
    }
    void handleEchoResponse(const std::optional<VexoPb_FeatureFlag>& levels) override {
        if (rpc && levels)
            rpc->channelDidReady(*levels);
    }
};

class RoomLoopbackTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        StreamerManager::share().setVerboseLogHandler([](const std::string& line) { Log::verbose(line); });
        ASSERT_NE(DevServiceSignaling::broker(), nullptr);
    }
    void TearDown() override {
        if (room)
            room->exitRoom("test over");
        if (device)
            device->leave();
        StreamerManager::share().setVerboseLogHandler(nullptr);
        APIIntegrationTest::TearDown();
    }

    static bool waitFor(const std::function<bool()>& predicate) {
        return testLoop().runUntil(predicate, std::chrono::seconds(10));
    }

    void startDevice(SimDeviceOptions options = {}) {
        options.deviceId = kDevice;
        // A small picture keeps the synthetic video cheap.
        options.screens = {SimScreen{1, 160, 90, "Display 1"}};
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));
    }

    // Logs the session's room in and connects it to the device.
    void connect() {
        room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
        auto login = room->loginRoom(false, session);
        ASSERT_TRUE(waitFor([&] { return !session->roomStates.empty() && session->roomStates.back() == 2; }));
        auto connecting = room->startConnect(session, std::nullopt, std::string("session-1"));
        ASSERT_TRUE(waitFor([&] { return !session->peerStates.empty() && session->peerStates.back() == 5; }));
        ASSERT_TRUE(waitFor([&] { return device->connectedPeers().size() == 1; }));
    }

    // What the device received so far that satisfies the test.
    std::vector<SimReceived> deviceReceived(const std::function<bool(const SimReceived&)>& matches) const {
        std::vector<SimReceived> found;
        for (const auto& item : device->received())
            if (item.message && matches(item))
                found.push_back(item);
        return found;
    }
    size_t echoRequestsAtDevice() const {
        return deviceReceived([](const SimReceived& r) {
                   return r.message->simple_action().action() == VexoPb_SimpleAction::ACTION_TYPE_ECHO_REQUEST;
               })
            .size();
    }
    size_t requestsTo(const std::string& path) const {
        size_t count = 0;
        for (const auto& request : sharedDevService().hook().requests())
            count += request.path == path ? 1 : 0;
        return count;
    }
    [[nodiscard]] size_t logLines(const std::string& text) const {
        Log::flush();
        size_t count = 0;
        for (const auto& line : systemLog->messages())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::shared_ptr<SimDevice> device;
    std::shared_ptr<ControllerConnectRoom> room;
    std::shared_ptr<Session> session = std::make_shared<Session>();
};

TEST_F(RoomLoopbackTest, LoginConnectAndStampedSendsOnTheThreeChannels) {
    startDevice();
    room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
    // Without a handle nothing is stamped: the sends below still start at 0.
    EXPECT_EQ(room->sentProtoBufControlMessage(SessionMessages::lockStateQuery()), 22201);

    auto login = room->loginRoom(false, session);
    ASSERT_TRUE(waitFor([&] { return !login.isPending(); }));
    ASSERT_TRUE(login.value()) << login.error()->domain() << " " << login.error()->code() << " "
                               << login.error()->description();
    EXPECT_NE(*login.value(), 0u);
    ASSERT_TRUE(waitFor([&] { return session->roomStates.size() >= 2; }));
    EXPECT_THAT(session->roomStates, ElementsAre(1, 2));
    EXPECT_TRUE(session->onMainThread);

    // Sent as the session model does once the peer is reported connected, before the room's own probes.
    std::vector<int> results;
    session->onPeerConnected = [&] {
        results.push_back(room->sentProtoBufControlMessage(SessionMessages::lockStateQuery()));
        results.push_back(room->sentProtocolBufferTextMessage(SessionMessages::metricsQuestion()));
        results.push_back(room->sentFileTransferMessage(SessionMessages::lockStateQuery()));
    };
    auto connecting = room->startConnect(session, std::nullopt, std::string("session-1"));
    ASSERT_TRUE(waitFor([&] { return !session->peerStates.empty() && session->peerStates.back() == 5; }));
    EXPECT_EQ(room->peerConnectionState(), ConnectionPeerConnectionState::connected);
    EXPECT_THAT(results, ElementsAre(0, 0, 0));

    auto sentBySession = [](const SimReceived& r) {
        return r.message->has_query_system_state() || r.message->has_system_metrics();
    };
    ASSERT_TRUE(waitFor([&] { return deviceReceived(sentBySession).size() == 3; }));
    std::vector<std::string> seen;
    for (const auto& item : deviceReceived(sentBySession))
        seen.push_back(std::to_string(item.channel) + ":" + std::to_string(item.message->seq()));
    EXPECT_THAT(seen, ElementsAre(std::to_string(QuarnChannelControl) + ":0", std::to_string(QuarnChannelText) + ":1",
                                  std::to_string(QuarnChannelFile) + ":2"));
}

TEST_F(RoomLoopbackTest, AnEchoRequestIsAnsweredWithItsSequenceAndOurLevels) {
    startDevice();
    connect();
    VexoPb_Message request = SessionMessages::echoRequest();
    request.set_seq(41);
    ASSERT_EQ(device->sendAsIs(0, QuarnChannelControl, request), 0);

    auto answers = [&] {
        return deviceReceived([](const SimReceived& r) {
            return r.message->simple_action().action() == VexoPb_SimpleAction::ACTION_TYPE_ECHO_RESPONSE;
        });
    };
    ASSERT_TRUE(waitFor([&] { return answers().size() == 1; }));
    const SimReceived answer = answers().front();
    EXPECT_EQ(answer.channel, uint32_t(QuarnChannelControl));
    EXPECT_EQ(answer.message->simple_action().args(), R"({"seq":41})");
    EXPECT_EQ(FeatureLevels::fromFlag(answer.message->simple_action().feature_flag()), FeatureLevels::own());
}

TEST_F(RoomLoopbackTest, ASilentPeerGetsTwentyProbesATenthOfASecondApart) {
    SimDeviceOptions options;
    options.answersEcho = false;
    startDevice(options);
    connect();
    // The first probe leaves as soon as the peer is connected, the others one per tenth of a second.
    ASSERT_TRUE(waitFor([&] { return echoRequestsAtDevice() == 1; }));
    auto advanceTo = [](double time) { testLoop().advance(time - testLoop().manualClock().now()); };
    for (size_t probe = 2; probe <= 20; ++probe) {
        const double due = 0.1 * double(probe - 1);
        advanceTo(due - 0.01);
        ASSERT_TRUE(waitFor([&] { return echoRequestsAtDevice() == probe - 1; }));
        advanceTo(due + 1e-6);
        ASSERT_TRUE(waitFor([&] { return echoRequestsAtDevice() == probe; })) << probe;
    }
    testLoop().advance(1);
    device->sync();
    testLoop().drain();
    EXPECT_EQ(echoRequestsAtDevice(), 20u);
    EXPECT_EQ(logLines("🅿️ Probing -- auto top"), 1u);
    EXPECT_FALSE(room->probingViewModel().isReady());
}

TEST_F(RoomLoopbackTest, RemoteProcedureCallsFromTheFirstIdToTheirTimeOut) {
    SimDeviceOptions options;
    options.answersEcho = false;
    startDevice(options);
    session->rpc = PbRpcManager::make();
    std::weak_ptr<ControllerConnectRoom> weakRoom;
    session->rpc->setSendContent([&weakRoom](const VexoPb_Message& message, const PbRpcRequest&) {
        auto target = weakRoom.lock();
        return target ? target->sentProtoBufControlMessage(message) : 22203;
    });
    connect();
    weakRoom = room;

    // Before the echo answer: refused, and the process's first id is spent on it.
    auto early = session->rpc->request(PbApi::captureSetting({}));
    ASSERT_TRUE(early.error());
    const PbApiError* refusal = PbApiError::from(*early.error());
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->errorCode(), 9999);
    EXPECT_EQ(refusal->request().request_header().request_id(), 0);

    device->setAnswersEcho(true);
    testLoop().advance(0.1);
    ASSERT_TRUE(waitFor([&] { return session->rpc->isReady(); }));

    auto answered = session->rpc->request(PbApi::captureSetting({}));
    ASSERT_TRUE(waitFor([&] { return !answered.isPending(); }));
    ASSERT_TRUE(answered.value());
    EXPECT_EQ(answered.value()->response_header().request_id(), 1);

    device->holdRpcAnswers(true);
    auto unanswered = session->rpc->request(PbApi::captureSetting({}));
    ASSERT_TRUE(waitFor(
        [&] { return deviceReceived([](const SimReceived& r) { return r.message->has_rpc_request(); }).size() == 2; }));
    testLoop().advance(29.9);
    EXPECT_TRUE(unanswered.isPending());
    testLoop().advance(0.1);
    ASSERT_TRUE(unanswered.error());
    EXPECT_EQ(PbApiError::from(*unanswered.error())->errorCode(), 9998);

    // The answer that comes late finds nobody waiting.
    const size_t matchedBefore = session->answersMatched.size();
    device->releaseHeldRpcAnswers();
    ASSERT_TRUE(waitFor([&] { return session->answersMatched.size() == matchedBefore + 1; }));
    EXPECT_FALSE(session->answersMatched.back());
    EXPECT_EQ(PbApiError::from(*unanswered.error())->errorCode(), 9998);
}

TEST_F(RoomLoopbackTest, TwoLoginsMakeOneServiceCallAndAnExpiredRefreshJoinsOnce) {
    startDevice();
    room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
    const std::string join = std::string("/api/v1/room/join/by_device/") + kDevice;
    auto first = room->loginRoom(false, session);
    auto second = room->loginRoom(false, nullptr);
    ASSERT_TRUE(waitFor([&] { return !first.isPending() && !second.isPending(); }));
    ASSERT_TRUE(first.value());
    EXPECT_NE(*first.value(), 0u);
    EXPECT_EQ(first.value(), second.value());
    EXPECT_EQ(requestsTo(join), 1u);
    ASSERT_TRUE(waitFor([&] { return room->roomConnectionState() == ConnectionControllerRoomState::loggedIn; }));

    // Taken over elsewhere: the room is kicked out and keeps its last answer, so the next login refreshes it.
    ASSERT_EQ(DevServiceSignaling::broker()->kickControllers(kDevice), 1u);
    ASSERT_TRUE(waitFor([&] { return room->roomConnectionState() == ConnectionControllerRoomState::kickOut; }));
    DevServiceFault expired;
    expired.kind = DevServiceFault::Kind::reply;
    expired.path = "/api/v1/room/join/refetch";
    expired.body = R"({"code":1002,"msg":"The room has expired"})";
    expired.times = 1;
    sharedDevService().hook().addFault(expired);

    auto again = room->loginRoom(false, session);
    ASSERT_TRUE(waitFor([&] { return !again.isPending(); }));
    ASSERT_TRUE(again.value()) << again.error()->description();
    EXPECT_NE(*again.value(), *first.value());
    EXPECT_EQ(requestsTo("/api/v1/room/join/refetch"), 1u);
    EXPECT_EQ(requestsTo(join), 2u);
    ASSERT_TRUE(waitFor([&] { return room->roomConnectionState() == ConnectionControllerRoomState::loggedIn; }));
}

class HomeOwner final : public HomeConnectionDelegate {
public:
    std::vector<std::string> pushes;
    void connectStreamerPush(const std::string& text) override { pushes.push_back(text); }
    void noticeReconnectSignaling() override {}
};

TEST_F(RoomLoopbackTest, TheHomeConnectionKeepsItsOwnRoomAndReceivesPushes) {
    std::vector<std::string> wakes;
    HomePushActions::shared().sendMagicPacketToBroadcast = [&wakes](const std::string& ip, const std::string& mask,
                                                                    const std::string& mac) {
        wakes.push_back(ip + " " + mask + " " + mac);
    };
    auto owner = std::make_shared<HomeOwner>();
    auto home = HomeConnectionViewModel::make();
    home->setDelegate(owner);
    ASSERT_TRUE(waitFor([&] { return home->connectionState.value() == HomeConnectionState::normal; }));

    // The room is this computer's own: its device id names it.
    std::optional<std::string> ownDeviceId;
    for (const auto& request : sharedDevService().hook().requests()) {
        if (request.path != "/api/v1/room/create")
            continue;
        auto header = request.headers.find("x-param-device-id");
        ownDeviceId = header == request.headers.end() ? std::string() : header->second;
    }
    ASSERT_TRUE(ownDeviceId);
    auto* broker = DevServiceSignaling::broker();
    const std::string wellFormed = R"({"type":"wake_on_lan","data":{"target_device":{"inner_ip":"192.168.1.20",)"
                                   R"("subnet_mask":"255.255.255.0","mac":"aa:bb:cc:dd:ee:ff"}}})";
    const std::string malformed = R"({"type":"wake_on_lan","data":{"target_device":{"inner_ip":"192.168.1.20",)"
                                  R"("subnet_mask":"255.255.255.0","mac":"aa:bb:cc:dd:ee:ff; reboot"}}})";
    const std::string changed = R"({"type":"device_info_changed","data":{"device_id":"dev-win-01"}})";
    for (const auto& text : {malformed, wellFormed, changed})
        ASSERT_EQ(broker->push(*ownDeviceId, SignalBroker::Role::controlled, text), 1u);
    ASSERT_TRUE(waitFor([&] { return owner->pushes.size() == 2; }));
    EXPECT_THAT(owner->pushes, ElementsAre(wellFormed, changed));
    EXPECT_THAT(wakes, ElementsAre("192.168.1.20 255.255.255.0 aa:bb:cc:dd:ee:ff"));

    home->closeAll();
    HomePushActions::shared() = {};
}

} // namespace
