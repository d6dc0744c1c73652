#include "tests/Quarn/LoopbackFixture.h"
#include "tests/Quarn/RawMember.h"

#include <algorithm>

namespace {

using quarn::wire::PeerOp;

class SessionTest : public LoopbackFixture {};

const std::vector<uint32_t> kChannels{QuarnChannelControl, QuarnChannelText, QuarnChannelBinary, QuarnChannelFile};

size_t indexOf(const std::vector<EngineEvent>& events, EngineEvent::Kind kind, uint32_t state = UINT32_MAX) {
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind == kind && (state == UINT32_MAX || events[i].state == state))
            return i;
    }
    return events.size();
}

// The device holds back one half of the opening; the controller must wait for every channel, both ways.
TEST_F(SessionTest, ConnectedOnlyOnceAllFourChannelsAreOpenBothWays) {
    struct Case {
        const char* name;
        bool withholdOpen;
        uint8_t channel;
    };
    for (const Case c : {Case{"device's own file channel", true, QuarnChannelFile},
                         Case{"device's own control channel", true, QuarnChannelControl},
                         Case{"ack of the controller's text channel", false, QuarnChannelText},
                         Case{"ack of the controller's binary channel", false, QuarnChannelBinary}}) {
        SCOPED_TRACE(c.name);
        const std::string room = std::string("raw-") + c.name;
        RawMember device(broker->address(), quarn::wire::Side::controlled, broker->issueToken(room, Role::controlled));
        ASSERT_TRUE(device.loggedIn());
        const uint32_t handle = loginController(room);
        const ConnectParams none{nullptr, 0, nullptr, 0};
        ASSERT_EQ(controller().connect(handle, &none), QuarnSuccess);

        const auto member = device.awaitPeerOp(PeerOp::connect);
        ASSERT_TRUE(member);
        device.sendPeerOp(*member, PeerOp::answer, {});
        for (uint8_t channel : {1, 2, 3, 4}) {
            if (c.withholdOpen || channel != c.channel)
                device.sendPeerOp(*member, PeerOp::openAck, {channel});
        }
        for (uint8_t channel : {1, 2, 3, 4}) {
            if (!c.withholdOpen || channel != c.channel)
                device.sendPeerOp(*member, PeerOp::open, {channel});
        }
        for (int acks = 0; acks < (c.withholdOpen ? 3 : 4); ++acks)
            ASSERT_TRUE(device.awaitPeerOp(PeerOp::openAck));
        // Callbacks keep their order, so a push after the last acknowledgement shows whether Connected came first.
        broker->push(room, Role::controller, "marker");
        ASSERT_TRUE(engine.waitForCount(handle, Kind::push, 1));
        EXPECT_EQ(indexOf(engine.events(handle), Kind::peerState, ConnectionPeerConnected),
                  engine.events(handle).size());
        EXPECT_EQ(controllerSend(handle, QuarnChannelControl, "early"), QuarnDataChannelNotReady);

        device.sendPeerOp(*member, c.withholdOpen ? PeerOp::open : PeerOp::openAck, {c.channel});
        EXPECT_TRUE(engine.waitForState(handle, Kind::peerState, ConnectionPeerConnected));
        EXPECT_EQ(controllerSend(handle, QuarnChannelControl, "now"), QuarnSuccess);
    }
}

TEST_F(SessionTest, ConnectedSidesReachEachOtherOnEveryChannelAtOnce) {
    const uint32_t device = createDevice("desk");
    uint32_t peer = 0;
    const uint32_t handle = connectController("desk", device, &peer);

    for (uint32_t channel : kChannels) {
        EXPECT_EQ(controllerSend(handle, channel, "to device " + std::to_string(channel)), QuarnSuccess);
        EXPECT_EQ(deviceSend(device, peer, channel, "to controller " + std::to_string(channel)), QuarnSuccess);
    }
    for (uint32_t channel : kChannels) {
        ASSERT_TRUE(engine.waitFor([&] { return received(device, channel, Kind::peerData).size() == 1; }));
        ASSERT_TRUE(engine.waitFor([&] { return received(handle, channel).size() == 1; }));
        EXPECT_EQ(received(device, channel, Kind::peerData).front(), "to device " + std::to_string(channel));
        EXPECT_EQ(received(handle, channel).front(), "to controller " + std::to_string(channel));
    }
}

TEST_F(SessionTest, FramesArriveInOrderOnEachChannelBothWays) {
    const uint32_t device = createDevice("desk");
    uint32_t peer = 0;
    const uint32_t handle = connectController("desk", device, &peer);
    constexpr int kPerChannel = 200;

    std::vector<std::string> expected;
    for (int i = 0; i < kPerChannel; ++i) {
        // Sizes vary so that frames straddle the readers' buffers.
        expected.push_back(std::to_string(i) + std::string(size_t(i * 997 % 20000), 'x'));
        for (uint32_t channel : kChannels) {
            ASSERT_EQ(controllerSend(handle, channel, expected.back()), QuarnSuccess);
            ASSERT_EQ(deviceSend(device, peer, channel, expected.back()), QuarnSuccess);
        }
    }
    for (uint32_t channel : kChannels) {
        SCOPED_TRACE(channel);
        ASSERT_TRUE(engine.waitFor([&] { return received(device, channel, Kind::peerData).size() == kPerChannel; }));
        ASSERT_TRUE(engine.waitFor([&] { return received(handle, channel).size() == kPerChannel; }));
        EXPECT_TRUE(received(device, channel, Kind::peerData) == expected);
        EXPECT_TRUE(received(handle, channel) == expected);
    }
}

TEST_F(SessionTest, TheDeviceReceivesTheConnectDataAndControlId) {
    const uint32_t device = createDevice("desk");
    const uint32_t handle = loginController("desk");
    const std::string appData("\x08\x01\x12\x00options", 11);
    const std::string controlId = "session-7";
    const ConnectParams params{reinterpret_cast<const uint8_t*>(appData.data()), uint32_t(appData.size()),
                               controlId.c_str(), uint32_t(controlId.size())};
    ASSERT_EQ(controller().connect(handle, &params), QuarnSuccess);
    ASSERT_TRUE(engine.waitForState(device, Kind::peer, ConnectionPeerConnecting));
    EXPECT_EQ(engine.events(device, Kind::peer).front().bytes, appData + "|" + controlId);
}

TEST_F(SessionTest, AConnectWithoutADeviceFails) {
    const uint32_t handle = loginController("empty");
    const ConnectParams none{nullptr, 0, nullptr, 0};
    ASSERT_EQ(controller().connect(handle, &none), QuarnSuccess);
    ASSERT_TRUE(engine.waitForState(handle, Kind::peerState, ConnectionPeerError));
    const auto peers = engine.events(handle, Kind::peerState);
    EXPECT_EQ(peers.front().state, ConnectionPeerConnecting);
    EXPECT_EQ(peers.back().code, QuarnPeerConnectionFailed);
    EXPECT_EQ(controllerSend(handle, QuarnChannelText, "x"), QuarnDataChannelNotReady);
}

TEST_F(SessionTest, ADeviceThatRefusesConnectsFailsThemWithItsCode) {
    const uint32_t device = createDevice("desk");
    ASSERT_EQ(controlled().setConnectAnswer(device, QuarnHadBeenControlled), QuarnSuccess);
    const uint32_t handle = loginController("desk");
    const ConnectParams none{nullptr, 0, nullptr, 0};
    ASSERT_EQ(controller().connect(handle, &none), QuarnSuccess);
    ASSERT_TRUE(engine.waitForState(handle, Kind::peerState, ConnectionPeerError));
    EXPECT_EQ(engine.events(handle, Kind::peerState).back().code, QuarnHadBeenControlled);
    EXPECT_TRUE(engine.events(device, Kind::peer).empty());
}

TEST_F(SessionTest, MediaTracksFollowConnected) {
    const uint32_t device = createDevice("desk");
    ASSERT_EQ(controlled().addMediaTrack(device, QuarnTrackVideo, 0), QuarnSuccess);
    ASSERT_EQ(controlled().addMediaTrack(device, QuarnTrackAudio, 1), QuarnSuccess);
    const uint32_t handle = connectController("desk", device);
    ASSERT_TRUE(engine.waitForCount(handle, Kind::mediaTrack, 2));

    const auto events = engine.events(handle);
    const size_t connected = indexOf(events, Kind::peerState, ConnectionPeerConnected);
    const size_t firstTrack = indexOf(events, Kind::mediaTrack);
    EXPECT_LT(connected, firstTrack);
    std::vector<std::string> tracks;
    for (const auto& e : engine.events(handle, Kind::mediaTrack))
        tracks.push_back(e.bytes);
    EXPECT_EQ(tracks,
              (std::vector<std::string>{R"({"type":"video","track_index":0})", R"({"type":"audio","track_index":1})"}));

    ASSERT_EQ(controlled().removeMediaTrack(device, QuarnTrackAudio, 1), QuarnSuccess);
    ASSERT_TRUE(engine.waitForCount(handle, Kind::removeTrack, 1));
    EXPECT_EQ(engine.events(handle, Kind::removeTrack).front().bytes, R"({"type":"audio","track_index":1})");
}

TEST_F(SessionTest, EitherSideEndsTheSession) {
    const uint32_t device = createDevice("desk");
    uint32_t peer = 0;
    const uint32_t handle = connectController("desk", device, &peer);

    ASSERT_EQ(controller().disconnect(handle), QuarnSuccess);
    ASSERT_TRUE(engine.waitForState(handle, Kind::peerState, ConnectionPeerDisconnected));
    ASSERT_TRUE(engine.waitForState(device, Kind::peer, ConnectionPeerDisconnected));
    EXPECT_EQ(controllerSend(handle, QuarnChannelControl, "x"), QuarnDataChannelNotReady);
    EXPECT_EQ(deviceSend(device, peer, QuarnChannelControl, "x"), QuarnDataChannelNotReady);

    uint32_t again = 0;
    const ConnectParams none{nullptr, 0, nullptr, 0};
    ASSERT_EQ(controller().connect(handle, &none), QuarnSuccess);
    ASSERT_TRUE(engine.waitForCount(handle, Kind::peerState, 5));
    ASSERT_TRUE(engine.waitFor([&] {
        for (const auto& e : engine.events(device, Kind::peer)) {
            if (e.state == ConnectionPeerConnected && e.peer != peer)
                again = e.peer;
        }
        return again != 0;
    }));
    EXPECT_EQ(controlled().disconnectPeer(device, again), QuarnSuccess);
    ASSERT_TRUE(engine.waitForCount(handle, Kind::peerState, 6));
    EXPECT_EQ(engine.events(handle, Kind::peerState).back().state, ConnectionPeerDisconnected);
}

TEST_F(SessionTest, ADeviceThatLeavesEndsItsSessionsInError) {
    const uint32_t device = createDevice("desk");
    const uint32_t handle = connectController("desk", device);
    ASSERT_EQ(engine.destroy(device), QuarnSuccess);
    ASSERT_TRUE(engine.waitForState(handle, Kind::peerState, ConnectionPeerError));
    EXPECT_EQ(engine.events(handle, Kind::peerState).back().code, QuarnPeerConnectionFailed);
    EXPECT_EQ(engine.events(handle, Kind::roomState).back().state, ConnectionControllerRoomLoggedIn);
}

TEST_F(SessionTest, TheDeviceAddressesOnePeerOrAll) {
    const uint32_t device = createDevice("desk");
    uint32_t first = 0;
    uint32_t second = 0;
    const uint32_t a = connectController("desk", device, &first);
    const uint32_t b = connectController("desk", device, &second);
    ASSERT_NE(first, second);

    ASSERT_EQ(deviceSend(device, second, QuarnChannelText, "b only"), QuarnSuccess);
    ASSERT_EQ(deviceSend(device, 0, QuarnChannelText, "everyone"), QuarnSuccess);
    ASSERT_TRUE(engine.waitFor([&] { return received(b, QuarnChannelText).size() == 2; }));
    ASSERT_TRUE(engine.waitFor([&] { return received(a, QuarnChannelText).size() == 1; }));
    EXPECT_EQ(received(a, QuarnChannelText), std::vector<std::string>{"everyone"});
    EXPECT_EQ(received(b, QuarnChannelText), (std::vector<std::string>{"b only", "everyone"}));

    ASSERT_EQ(controllerSend(a, QuarnChannelControl, "from a"), QuarnSuccess);
    ASSERT_TRUE(engine.waitForCount(device, Kind::peerData, 1));
    EXPECT_EQ(engine.events(device, Kind::peerData).front().peer, first);
}

TEST_F(SessionTest, TheNegotiationTextCombinesBothSides) {
    const uint32_t device = createDevice("desk");
    const char* capability = R"({"remote_display_info":[{"id":3,"fps":144,"type":0,"hdr":0}]})";
    ASSERT_EQ(controlled().setNegotiateCapability(device, capability), QuarnSuccess);
    EXPECT_EQ(controlled().setNegotiateCapability(device, "not json"), QuarnInvalidFormat);
    const uint32_t handle = connectController("desk", device);
    ASSERT_TRUE(engine.waitForCount(handle, Kind::negotiation, 1));

    const std::string text = engine.events(handle, Kind::negotiation).front().bytes;
    EXPECT_NE(text.find(R"("remote_display_info":[{"id":3,"fps":144,"type":0,"hdr":0}])"), std::string::npos);
    EXPECT_NE(text.find(R"("local_display_info":[)"), std::string::npos);
    EXPECT_NE(text.find(R"("frame_quality_capability":[{"chroma_sampling":1)"), std::string::npos);
}

} // namespace
