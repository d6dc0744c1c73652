#include "DevService/Broker/SignalBroker.h"
#include "Quarn/Wire/ByteWriter.h"
#include "tests/Quarn/RawMember.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using namespace quarn::wire;
using Role = SignalBroker::Role;

class SignalBrokerTest : public testing::Test {
protected:
    void SetUp() override {
        broker = SignalBroker::start();
        ASSERT_TRUE(broker);
    }
    std::unique_ptr<RawMember> join(const std::string& room, Role role) {
        auto member = std::make_unique<RawMember>(broker->address(),
                                                  role == Role::controlled ? Side::controlled : Side::controller,
                                                  broker->issueToken(room, role));
        EXPECT_TRUE(member->loggedIn());
        return member;
    }
    // Skips frames until one on the channel arrives.
    static std::optional<Frame> awaitChannel(RawMember& member, uint8_t channel) {
        while (auto frame = member.next()) {
            if (frame->channel == channel)
                return frame;
        }
        return std::nullopt;
    }

    std::unique_ptr<SignalBroker> broker;
};

TEST_F(SignalBrokerTest, ADeviceReachesOnlyControllersOfItsOwnRoom) {
    auto device = join("desk", Role::controlled);
    auto mine = join("desk", Role::controller);
    auto stranger = join("attic", Role::controller);
    ASSERT_TRUE(broker->waitForMembers("desk", {1, 1}));

    const auto toStranger = ByteWriter().u32(stranger->memberId()).raw("secret").take();
    device->sendRaw(kText, toStranger);
    const auto toMine = ByteWriter().u32(mine->memberId()).raw("hello").take();
    device->sendRaw(kText, toMine);

    auto frame = awaitChannel(*mine, kText);
    ASSERT_TRUE(frame);
    EXPECT_EQ(std::string(frame->payload.begin(), frame->payload.end()), "hello");
    // A push after the relayed frame shows that the stranger was given nothing before it.
    broker->push("attic", "marker");
    auto first = stranger->next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->channel, kBroker);
}

TEST_F(SignalBrokerTest, ControllerFramesReachTheDeviceMarkedWithTheirSender) {
    auto device = join("desk", Role::controlled);
    auto controller = join("desk", Role::controller);
    ASSERT_TRUE(broker->waitForMembers("desk", {1, 1}));
    const std::vector<uint8_t> payload{1, 2, 3};
    controller->sendRaw(kFile, payload);

    auto frame = awaitChannel(*device, kFile);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->payload, ByteWriter().u32(controller->memberId()).u8(1).u8(2).u8(3).take());
}

TEST_F(SignalBrokerTest, NothingIsRelayedBeforeLogin) {
    auto device = join("desk", Role::controlled);
    RawMember anonymous(broker->address());
    anonymous.sendRaw(kText, {9, 9});
    EXPECT_FALSE(anonymous.next());
    EXPECT_EQ(broker->members("desk"), (SignalBroker::Members{1, 0}));
}

TEST_F(SignalBrokerTest, ControllersLearnWhenTheDeviceLeavesAndTheDeviceWhenAControllerLeaves) {
    auto device = join("desk", Role::controlled);
    auto controller = join("desk", Role::controller);
    auto other = join("desk", Role::controller);
    ASSERT_TRUE(broker->waitForMembers("desk", {1, 2}));
    const uint32_t leaving = other->memberId();
    other.reset();
    auto left = awaitChannel(*device, kBroker);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->payload, ByteWriter().u8(uint8_t(BrokerOp::peerLeft)).u32(leaving).take());

    device.reset();
    auto gone = awaitChannel(*controller, kBroker);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->payload.front(), uint8_t(BrokerOp::peerLeft));
    EXPECT_TRUE(broker->waitForMembers("desk", {0, 1}));
}

TEST_F(SignalBrokerTest, ClearingARoomDropsItsMembersAndForgetsItsTokens) {
    const std::string token = broker->issueToken("desk", Role::controller);
    RawMember first(broker->address(), Side::controller, token);
    ASSERT_TRUE(first.loggedIn());
    auto device = join("desk", Role::controlled);
    ASSERT_TRUE(broker->waitForMembers("desk", {1, 1}));

    EXPECT_EQ(broker->clearRoom("desk"), 2u);
    EXPECT_TRUE(broker->waitForMembers("desk", {0, 0}));
    RawMember again(broker->address(), Side::controller, token);
    EXPECT_FALSE(again.loggedIn());
}

TEST_F(SignalBrokerTest, TokensTheServiceMakesItselfAreAccepted) {
    broker->acceptToken("room-token-1", "desk", Role::controller);
    RawMember member(broker->address(), Side::controller, "room-token-1");
    EXPECT_TRUE(member.loggedIn());
    EXPECT_EQ(broker->address(), "127.0.0.1:" + std::to_string(broker->port()));
}

// What the broker reports of sessions, as the service side hears it.
class SessionReports {
public:
    explicit SessionReports(SignalBroker& broker) {
        broker.observeSessions([this](const SignalBroker::Session& session, bool started) {
            std::lock_guard lock(mutex_);
            seen_.push_back((started ? "start " : "end ") + session.appData);
            changed_.notify_all();
        });
    }
    // Waits for the count, then answers what came.
    std::vector<std::string> await(size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return seen_.size() >= count; });
        return seen_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> seen_;
};

std::vector<uint8_t> connectBody(const std::string& appData) {
    return ByteWriter().u32(uint32_t(appData.size())).raw(appData).take();
}

// A controller's raw peer frame (no member id on the controller's side).
void controllerPeerOp(RawMember& controller, PeerOp op, const std::vector<uint8_t>& body = {}) {
    auto payload = ByteWriter().u8(uint8_t(op)).raw(body.data(), body.size()).take();
    controller.sendRaw(kPeer, payload);
}

// Skips frames until the device's peer operation reaches the controller.
bool controllerGets(RawMember& controller, PeerOp op) {
    while (auto frame = controller.next()) {
        if (frame->channel == kPeer && !frame->payload.empty() && frame->payload[0] == uint8_t(op))
            return true;
    }
    return false;
}

// A session starts with the device's answer, not with the connect or a login; it ends with a hang-up, a new
// connect, a refusal or a side leaving.
TEST_F(SignalBrokerTest, SessionsStartWithTheDevicesAnswerAndEndWithEitherSide) {
    SessionReports reports(*broker);
    auto device = join("desk", Role::controlled);
    auto controller = join("desk", Role::controller);
    ASSERT_TRUE(broker->waitForMembers("desk", {1, 1}));

    controllerPeerOp(*controller, PeerOp::connect, connectBody("first"));
    const auto member = device->awaitPeerOp(PeerOp::connect);
    ASSERT_TRUE(member);
    device->sendPeerOp(*member, PeerOp::answer, {});
    EXPECT_EQ(reports.await(1), std::vector<std::string>{"start first"});
    ASSERT_TRUE(controllerGets(*controller, PeerOp::answer));

    // Connecting again ends the first session; the device refuses the second.
    controllerPeerOp(*controller, PeerOp::connect, connectBody("second"));
    ASSERT_TRUE(device->awaitPeerOp(PeerOp::connect));
    device->sendPeerOp(*member, PeerOp::reject, ByteWriter().i32(2001).take());
    ASSERT_TRUE(controllerGets(*controller, PeerOp::reject));
    controllerPeerOp(*controller, PeerOp::connect, connectBody("third"));
    ASSERT_TRUE(device->awaitPeerOp(PeerOp::connect));
    device->sendPeerOp(*member, PeerOp::answer, {});
    ASSERT_TRUE(controllerGets(*controller, PeerOp::answer));
    controllerPeerOp(*controller, PeerOp::hangup);
    controllerPeerOp(*controller, PeerOp::connect, connectBody("fourth"));
    ASSERT_TRUE(device->awaitPeerOp(PeerOp::connect));
    device->sendPeerOp(*member, PeerOp::answer, {});
    EXPECT_EQ(reports.await(5),
              (std::vector<std::string>{"start first", "end first", "start third", "end third", "start fourth"}));

    // The device leaving ends the running one.
    device.reset();
    EXPECT_EQ(reports.await(6).back(), "end fourth");
}

// Disconnecting from the service kicks out only the controllers whose session it names; a controller that is only
// logged in stays.
TEST_F(SignalBrokerTest, KickingSessionsReachesOnlyControllersInASession) {
    SessionReports reports(*broker);
    auto device = join("desk", Role::controlled);
    auto inSession = join("desk", Role::controller);
    auto idle = join("desk", Role::controller);
    ASSERT_TRUE(broker->waitForMembers("desk", {1, 2}));
    controllerPeerOp(*inSession, PeerOp::connect, connectBody("x"));
    const auto member = device->awaitPeerOp(PeerOp::connect);
    ASSERT_TRUE(member);
    device->sendPeerOp(*member, PeerOp::answer, {});
    ASSERT_EQ(reports.await(1).size(), 1u);

    EXPECT_EQ(broker->kickSessions("desk", [](const SignalBroker::Session&) { return true; }), 1u);
    auto kicked = awaitChannel(*inSession, kBroker);
    ASSERT_TRUE(kicked);
    EXPECT_EQ(kicked->payload.front(), uint8_t(BrokerOp::kick));
    EXPECT_EQ(reports.await(2).back(), "end x");
    EXPECT_TRUE(broker->waitForMembers("desk", {1, 1}));
}

// A member that sends nothing for the limit is dropped (its session ends with it); one that is held is not.
TEST(SignalBrokerSilenceTest, ASilentMemberIsDroppedAndAHeldOneIsNot) {
    auto broker = SignalBroker::start(0, std::chrono::milliseconds(300));
    ASSERT_TRUE(broker);
    RawMember silent(broker->address(), Side::controller, broker->issueToken("desk", Role::controller));
    RawMember held(broker->address(), Side::controller, broker->issueToken("attic", Role::controller));
    ASSERT_TRUE(silent.loggedIn() && held.loggedIn());
    EXPECT_EQ(broker->hold("attic", Role::controller), 1u);
    EXPECT_TRUE(broker->waitForMembers("desk", {0, 0}));
    EXPECT_FALSE(broker->waitForMembers("attic", {0, 0}, std::chrono::milliseconds(600)));
    broker->releaseHeld();
    EXPECT_TRUE(broker->waitForMembers("attic", {0, 0}));
}

} // namespace
