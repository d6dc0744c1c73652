#include "tests/Quarn/LoopbackFixture.h"

void LoopbackFixture::SetUp() {
    broker = SignalBroker::start();
    ASSERT_TRUE(broker);
}

void LoopbackFixture::TearDown() {
    for (uint32_t handle : controllers)
        engine.exit(handle);
    for (uint32_t handle : devices)
        engine.destroy(handle);
    broker.reset();
}

uint32_t LoopbackFixture::createDevice(const std::string& room) {
    const uint32_t handle = engine.create(broker->issueToken(room, Role::controlled), servers());
    devices.push_back(handle);
    EXPECT_TRUE(engine.waitForState(handle, Kind::roomState, ConnectionControlledRoomCreated));
    return handle;
}

uint32_t LoopbackFixture::loginController(const std::string& room, int32_t reconnectDelay) {
    const uint32_t handle = engine.login(broker->issueToken(room, Role::controller), servers(), reconnectDelay);
    controllers.push_back(handle);
    EXPECT_TRUE(engine.waitForState(handle, Kind::roomState, ConnectionControllerRoomLoggedIn));
    return handle;
}

uint32_t LoopbackFixture::connectController(const std::string& room, uint32_t device, uint32_t* peer,
                                            const std::string& appData) {
    const uint32_t handle = loginController(room);
    const size_t peersBefore = engine.events(device, Kind::peer).size();
    const ConnectParams params{reinterpret_cast<const uint8_t*>(appData.data()), uint32_t(appData.size()), nullptr, 0};
    EXPECT_EQ(controller().connect(handle, &params), QuarnSuccess);
    EXPECT_TRUE(engine.waitForState(handle, Kind::peerState, ConnectionPeerConnected));
    // The device's own view of the peer completes on its side, independently.
    EXPECT_TRUE(engine.waitFor([&] {
        const auto events = engine.events(device, Kind::peer);
        for (size_t i = peersBefore; i < events.size(); ++i) {
            if (events[i].state == ConnectionPeerConnected) {
                if (peer)
                    *peer = events[i].peer;
                return true;
            }
        }
        return false;
    }));
    return handle;
}

int32_t LoopbackFixture::controllerSend(uint32_t handle, uint32_t channel, const std::string& bytes) {
    auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = uint32_t(bytes.size());
    switch (channel) {
    case QuarnChannelControl:
        return controller().sendControlData(handle, data, length);
    case QuarnChannelText:
        return controller().sendTextData(handle, data, length);
    case QuarnChannelBinary:
        return controller().sendBinaryData(handle, data, length);
    default:
        return controller().sendFileData(handle, data, length);
    }
}

int32_t LoopbackFixture::deviceSend(uint32_t handle, uint32_t peer, uint32_t channel, const std::string& bytes) {
    return controlled().sendData(handle, peer, channel, reinterpret_cast<const uint8_t*>(bytes.data()),
                                 uint32_t(bytes.size()));
}

std::vector<std::string> LoopbackFixture::received(uint32_t handle, uint32_t channel, Kind kind) {
    std::vector<std::string> found;
    for (const auto& e : engine.events(handle, kind)) {
        if (e.channel == channel)
            found.push_back(e.bytes);
    }
    return found;
}
