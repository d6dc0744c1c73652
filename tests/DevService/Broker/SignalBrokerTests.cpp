#include "DevService/Broker/SignalBroker.h"
#include "Quarn/Wire/ByteWriter.h"
#include "tests/Quarn/RawMember.h"

#include <gtest/gtest.h>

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

} // namespace
