#include "tests/Quarn/LoopbackFixture.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

namespace {

class EngineContractTest : public LoopbackFixture {};

TEST_F(EngineContractTest, HandlesAreNeverZeroAndNeverReused) {
    std::set<uint32_t> seen;
    auto fresh = [&](uint32_t handle) {
        EXPECT_NE(handle, 0u);
        EXPECT_TRUE(seen.insert(handle).second) << handle;
    };
    const uint32_t device = createDevice("desk");
    fresh(device);
    for (int round = 0; round < 3; ++round) {
        uint32_t peer = 0;
        const uint32_t handle = connectController("desk", device, &peer);
        fresh(handle);
        fresh(peer);
        ASSERT_EQ(engine.exit(handle), QuarnSuccess);
        EXPECT_EQ(controllerSend(handle, QuarnChannelControl, "x"), QuarnUnknownHandle);
        EXPECT_EQ(engine.exit(handle), QuarnUnknownHandle);
        ASSERT_TRUE(engine.waitForState(device, Kind::peer, ConnectionPeerDisconnected));
    }
    const uint32_t other = createDevice("attic");
    fresh(other);
    EXPECT_EQ(engine.destroy(other), QuarnSuccess);
    fresh(createDevice("attic"));
}

TEST_F(EngineContractTest, NoCallbackOfAHandleRunsAfterItsExitReturned) {
    const uint32_t device = createDevice("desk");
    uint32_t peer = 0;
    const uint32_t handle = connectController("desk", device, &peer);
    uint32_t witnessPeer = 0;
    const uint32_t witness = connectController("desk", device, &witnessPeer);

    const std::string block(16 * 1024, 'b');
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(deviceSend(device, peer, QuarnChannelFile, block), QuarnSuccess);
    ASSERT_TRUE(engine.waitFor([&] { return !received(handle, QuarnChannelFile).empty(); }));
    ASSERT_EQ(engine.exit(handle), QuarnSuccess);
    broker->push("desk", "after exit");
    ASSERT_TRUE(engine.waitForCount(witness, Kind::push, 1));

    for (const auto& e : engine.events(handle))
        EXPECT_FALSE(e.afterEnd);
    EXPECT_TRUE(engine.events(handle, Kind::push).empty());
}

TEST_F(EngineContractTest, ExitFromInsideACallbackReturnsAndEndsTheRest) {
    const uint32_t device = createDevice("desk");
    uint32_t peer = 0;
    const uint32_t handle = connectController("desk", device, &peer);
    uint32_t witnessPeer = 0;
    const uint32_t witness = connectController("desk", device, &witnessPeer);
    // The last of the callbacks that follow Connected, so that nothing else is on its way.
    ASSERT_TRUE(engine.waitForCount(handle, Kind::eventReport, 1));
    std::atomic<int32_t> result{-100};
    const size_t before = engine.events(handle).size();
    engine.onNextEvent(handle, [&](const EngineEvent&) { result = engine.controller().exitRoom(handle); });

    // The device stops reaching the peer once it has gone; what it sends until then must not be delivered.
    for (int i = 0; i < 50; ++i)
        deviceSend(device, peer, QuarnChannelText, std::to_string(i));
    ASSERT_TRUE(engine.waitFor([&] { return result.load() != -100; }));
    EXPECT_EQ(result.load(), QuarnSuccess);
    broker->push("desk", "after exit");
    ASSERT_TRUE(engine.waitForCount(witness, Kind::push, 1));
    EXPECT_EQ(engine.events(handle).size(), before + 1);
}

TEST_F(EngineContractTest, EachExchangeKnowsOnlyItsOwnHandles) {
    static const ControllerCallback otherCallbacks{};
    const Controller* other = ExchangeControllerInterface(&otherCallbacks);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, &engine.controller());
    EXPECT_EQ(ExchangeControllerInterface(&otherCallbacks), other);

    const uint32_t handle = loginController("desk");
    const uint8_t byte = 1;
    EXPECT_EQ(other->sendControlData(handle, &byte, 1), QuarnUnknownHandle);
    EXPECT_EQ(other->exitRoom(handle), QuarnUnknownHandle);
    EXPECT_EQ(controlled().destroyRoom(handle), QuarnUnknownHandle);
    EXPECT_EQ(engine.events(handle, Kind::roomState).size(), 2u);
}

TEST_F(EngineContractTest, EveryEntryPointRefusesUnknownHandles) {
    const uint8_t byte = 0;
    const ConnectParams none{nullptr, 0, nullptr, 0};
    const VideoRenderConfig render{nullptr, 0, 0};
    const uint32_t track = 0;
    for (uint32_t handle : {0u, 0xfffffff0u}) {
        SCOPED_TRACE(handle);
        const auto& c = controller();
        EXPECT_EQ(c.exitRoom(handle), QuarnUnknownHandle);
        EXPECT_EQ(c.connect(handle, &none), QuarnUnknownHandle);
        EXPECT_EQ(c.disconnect(handle), QuarnUnknownHandle);
        EXPECT_EQ(c.startVideoRender(handle, &render), QuarnUnknownHandle);
        EXPECT_EQ(c.startAudioRender(handle, &track), QuarnUnknownHandle);
        EXPECT_EQ(c.stopVideoRender(handle, 0), QuarnUnknownHandle);
        EXPECT_EQ(c.stopAudioRender(handle, 0), QuarnUnknownHandle);
        EXPECT_EQ(c.sendControlData(handle, &byte, 1), QuarnUnknownHandle);
        EXPECT_EQ(c.sendTextData(handle, &byte, 1), QuarnUnknownHandle);
        EXPECT_EQ(c.sendBinaryData(handle, &byte, 1), QuarnUnknownHandle);
        EXPECT_EQ(c.sendFileData(handle, &byte, 1), QuarnUnknownHandle);
        EXPECT_EQ(c.getConnectionStats(handle), QuarnUnknownHandle);
        const auto& d = controlled();
        EXPECT_EQ(d.destroyRoom(handle), QuarnUnknownHandle);
        EXPECT_EQ(d.sendData(handle, 0, QuarnChannelText, &byte, 1), QuarnUnknownHandle);
        EXPECT_EQ(d.addMediaTrack(handle, QuarnTrackVideo, 0), QuarnUnknownHandle);
        EXPECT_EQ(d.publishVideoFrame(handle, 0, 0, &byte, 1, 1, 4), QuarnUnknownHandle);
        EXPECT_EQ(d.disconnectPeer(handle, 1), QuarnUnknownHandle);
        EXPECT_EQ(d.getConnectionStats(handle), QuarnUnknownHandle);
    }
    EXPECT_EQ(controller().reserved(), -1);
    EXPECT_EQ(controlled().reserved[5](), -1);
}

class EngineConfigTest : public LoopbackFixture {
protected:
    void TearDown() override {
        controller().initialize("", "", 0);
        controlled().initialize("", "", 0);
        LoopbackFixture::TearDown();
    }
    ScratchFolder folder;
};

TEST_F(EngineConfigTest, StatisticsMeasureTheLinkAndTakeOverridesFromTheConfiguration) {
    const std::string path = (folder.path() / "streamer-config.json").string();
    std::ofstream(path)
        << R"({"stats":{"remote_ip":"10.1.2.3","media":{"current_delay":321,"abnormal_analyze":"network"}}})";
    ASSERT_EQ(controller().initialize((folder.path() / "logs").c_str(), path.c_str(), 0), QuarnSuccess);
    ASSERT_EQ(controlled().initialize((folder.path() / "logs").c_str(), path.c_str(), 0), QuarnSuccess);

    const uint32_t device = createDevice("desk");
    ASSERT_EQ(controlled().addMediaTrack(device, QuarnTrackVideo, 0), QuarnSuccess);
    const uint32_t handle = connectController("desk", device);
    ASSERT_EQ(controller().getConnectionStats(handle), QuarnSuccess);
    ASSERT_EQ(controlled().getConnectionStats(device), QuarnSuccess);
    ASSERT_TRUE(engine.waitForCount(handle, Kind::stats, 1));
    ASSERT_TRUE(engine.waitForCount(device, Kind::stats, 1));

    const std::string stats = engine.events(handle, Kind::stats).front().bytes;
    EXPECT_NE(stats.find(R"("remote_ip":"10.1.2.3")"), std::string::npos);
    EXPECT_NE(stats.find(R"("media_streams":[{"current_delay":321,)"), std::string::npos);
    EXPECT_NE(stats.find(R"("abnormal_analyze":"network")"), std::string::npos);
    EXPECT_NE(stats.find(R"("streamer_version")"), std::string::npos);
    const std::string deviceStats = engine.events(device, Kind::stats).front().bytes;
    EXPECT_NE(deviceStats.find(R"("media_stream":[)"), std::string::npos);
    EXPECT_EQ(deviceStats.find(R"("streamer_version")"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "logs" / "quarn.log"));
}

TEST_F(EngineConfigTest, MeasuredStatisticsWithoutOverrides) {
    const uint32_t handle = loginController("desk");
    ASSERT_EQ(controller().getConnectionStats(handle), QuarnSuccess);
    ASSERT_TRUE(engine.waitForCount(handle, Kind::stats, 1));
    const std::string stats = engine.events(handle, Kind::stats).front().bytes;
    EXPECT_NE(stats.find(R"("local_ip":"127.0.0.1")"), std::string::npos);
    EXPECT_NE(stats.find(R"("media_streams":[{"current_delay":)"), std::string::npos);
}

TEST_F(EngineConfigTest, ABrokenConfigurationIsRefusedAndDecodersComeFromIt) {
    const std::string broken = (folder.path() / "broken.json").string();
    std::ofstream(broken) << "[1,2";
    EXPECT_EQ(controller().initialize("", broken.c_str(), 0), QuarnInvalidFormat);
    EXPECT_EQ(controller().initialize("", (folder.path() / "missing.json").c_str(), 0), QuarnSuccess);

    DecodeCapability capability{nullptr, 0};
    ASSERT_EQ(controller().getDecodeCapability(&capability), QuarnSuccess);
    ASSERT_NE(capability.text, nullptr);
    EXPECT_EQ(std::string(capability.text).size(), capability.length);
    EXPECT_NE(std::string(capability.text).find(R"("H264":[)"), std::string::npos);

    const std::string custom = (folder.path() / "custom.json").string();
    std::ofstream(custom)
        << R"({"decode_capability":{"H265":[{"width":640,"height":480,"fps":30,"chroma_sampling":3}]}})";
    ASSERT_EQ(controller().initialize("", custom.c_str(), 0), QuarnSuccess);
    ASSERT_EQ(controller().getDecodeCapability(&capability), QuarnSuccess);
    EXPECT_STREQ(capability.text, R"({"H265":[{"width":640,"height":480,"fps":30,"chroma_sampling":3}]})");
    EXPECT_EQ(controller().getDecodeCapability(nullptr), QuarnInvalidFormat);
}

// The broker falls silent for a controller (nothing comes back, nothing it sends gets through). Its statistics show
// the silence as delay, sends are refused rather than queued for a late burst, the link is lost within the
// configured limit and reported through the room and peer states, and it logs in again on its own.
TEST_F(EngineConfigTest, ASilentLinkIsLostWithinTheSilenceLimitAndLogsInAgain) {
    const std::string path = (folder.path() / "streamer-config.json").string();
    std::ofstream(path) << R"({"keep_alive":{"interval_ms":100,"lost_after_ms":800}})";
    const auto logs = folder.path() / "logs";
    ASSERT_EQ(controller().initialize(logs.c_str(), path.c_str(), 0), QuarnSuccess);
    ASSERT_EQ(controlled().initialize(logs.c_str(), path.c_str(), 0), QuarnSuccess);
    const uint32_t device = createDevice("desk");
    const uint32_t handle = engine.login(broker->issueToken("desk", Role::controller), servers(), 50);
    controllers.push_back(handle);
    ASSERT_TRUE(engine.waitForState(handle, Kind::roomState, ConnectionControllerRoomLoggedIn));
    const ConnectParams none{nullptr, 0, nullptr, 0};
    ASSERT_EQ(controller().connect(handle, &none), QuarnSuccess);
    ASSERT_TRUE(engine.waitForState(handle, Kind::peerState, ConnectionPeerConnected));
    // Well past a few keep-alive intervals, the link is still up on its own.
    EXPECT_FALSE(engine.waitForState(handle, Kind::peerState, ConnectionPeerError, std::chrono::milliseconds(500)));

    ASSERT_EQ(broker->hold("desk", Role::controller), 1u);
    const auto delayShown = [&] {
        (void)controller().getConnectionStats(handle);
        const auto reports = engine.events(handle, Kind::stats);
        if (reports.empty())
            return false;
        const std::string& last = reports.back().bytes;
        const size_t at = last.find(R"("current_delay":)");
        return at != std::string::npos && std::atof(last.c_str() + at + 16) >= 200;
    };
    EXPECT_TRUE(engine.waitFor(delayShown));
    EXPECT_TRUE(engine.waitFor([&] { return controllerSend(handle, QuarnChannelText, "probe") != QuarnSuccess; }));
    EXPECT_EQ(controllerSend(handle, QuarnChannelText, "late"), QuarnSendControlDataFailed);

    ASSERT_TRUE(engine.waitForState(handle, Kind::peerState, ConnectionPeerError));
    // The engine's threads keep real time, so the silence it measured when it gave the link up is read from its log:
    // the configured limit, not the 5-s default (a late check on a busy machine lengthens it by at most a second).
    const std::string silentLine = "controller " + std::to_string(handle) + " link silent for ";
    long silence = -1;
    ASSERT_TRUE(engine.waitFor([&] {
        std::ifstream log(logs / "quarn.log");
        for (std::string line; std::getline(log, line);) {
            if (const size_t at = line.find(silentLine); at != std::string::npos)
                silence = std::atol(line.c_str() + at + silentLine.size());
        }
        return silence >= 0;
    }));
    EXPECT_GE(silence, 800);
    EXPECT_LT(silence, 5000);
    // Logged in again while the old link is still held: a new link of its own.
    ASSERT_TRUE(engine.waitForCount(handle, Kind::roomState, 4));
    EXPECT_TRUE(engine.waitFor([&] {
        const auto states = engine.events(handle, Kind::roomState);
        return states.back().state == ConnectionControllerRoomLoggedIn;
    }));
    broker->releaseHeld();
    ASSERT_EQ(controller().connect(handle, &none), QuarnSuccess);
    ASSERT_TRUE(engine.waitForCount(handle, Kind::peerState, 4));
    ASSERT_TRUE(engine.waitFor([&] {
        return engine.events(handle, Kind::peerState).back().state == ConnectionPeerConnected;
    }));
    ASSERT_EQ(controllerSend(handle, QuarnChannelText, "after"), QuarnSuccess);
    ASSERT_TRUE(engine.waitFor([&] {
        const auto texts = received(device, QuarnChannelText, Kind::peerData);
        return std::find(texts.begin(), texts.end(), "after") != texts.end();
    }));
    const auto texts = received(device, QuarnChannelText, Kind::peerData);
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "late"), texts.end());
}

} // namespace
