#pragma once

// The engine stand-in on loopback through the signalling broker: one controller session with one device, and
// counters of what crossed. Shared by the benchmarks that move data through the stand-in.

#include "DevService/Broker/SignalBroker.h"
#include "Quarn/quarn.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace quarn_bench {

struct Link {
    std::mutex mutex;
    std::condition_variable changed;
    uint32_t controllerState = 0;
    uint32_t peerState = 0;
    uint32_t devicePeer = 0;
    uint64_t echoes = 0;
    uint64_t fileBytes = 0;
    // File-channel bytes that reached the controller.
    uint64_t controllerFileBytes = 0;
    uint32_t device = 0;
    const Controlled* controlled = nullptr;

    template <class Predicate> bool wait(Predicate predicate) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), predicate);
    }
    template <class Change> void update(Change change) {
        {
            std::lock_guard lock(mutex);
            change();
        }
        changed.notify_all();
    }
};

inline Link& link() {
    static Link shared;
    return shared;
}

inline void onControllerRoomState(uint32_t, uint32_t state, int32_t) {
    link().update([&] { link().controllerState = state; });
}
inline void onControllerPeerState(uint32_t, uint32_t state, int32_t) {
    link().update([&] { link().peerState = state; });
}
inline void onControllerControl(uint32_t, const uint8_t*, int32_t) {
    link().update([] { ++link().echoes; });
}
inline void onControllerFile(uint32_t, const uint8_t*, int32_t length) {
    link().update([&] { link().controllerFileBytes += uint64_t(length); });
}
inline void onDevicePeer(uint32_t, uint32_t peer, uint32_t state, const uint8_t*, int32_t, const char*) {
    if (state == ConnectionPeerConnected)
        link().update([&] { link().devicePeer = peer; });
}
// The device answers control messages at once and counts file bytes.
inline void onDeviceData(uint32_t handle, uint32_t peer, uint32_t channel, const uint8_t* data, int32_t length) {
    if (channel == QuarnChannelControl)
        link().controlled->sendData(handle, peer, QuarnChannelControl, data, uint32_t(length));
    else if (channel == QuarnChannelFile)
        link().update([&] { link().fileBytes += uint64_t(length); });
}

struct Session {
    std::unique_ptr<SignalBroker> broker = SignalBroker::start();
    const Controller* controller = nullptr;
    uint32_t handle = 0;

    Session() {
        static const ControllerCallback controllerCallbacks{nullptr, nullptr,           nullptr, &onControllerControl,
                                                            nullptr, &onControllerFile, nullptr, &onControllerRoomState,
                                                            nullptr, nullptr,           nullptr, &onControllerPeerState,
                                                            nullptr, nullptr,           nullptr};
        static const ControlledCallback deviceCallbacks{nullptr,       nullptr, nullptr, nullptr,      nullptr,
                                                        nullptr,       nullptr, nullptr, nullptr,      nullptr,
                                                        &onDevicePeer, nullptr, nullptr, &onDeviceData};
        controller = ExchangeControllerInterface(&controllerCallbacks);
        link().controlled = ExchangeControlledInterface(&deviceCallbacks);
        const std::string address = broker->address();
        const char* servers[] = {address.c_str()};
        const uint32_t lengths[] = {uint32_t(address.size())};
        auto params = [&](const std::string& token) {
            return RoomParams{token.c_str(), uint32_t(token.size()), servers, lengths, 1, 5000, 0, "", 0, "", 0};
        };
        const std::string deviceToken = broker->issueToken("bench", SignalBroker::Role::controlled);
        const auto deviceParams = params(deviceToken);
        link().device = link().controlled->createRoom(&deviceParams);
        // The device must be in the room before the controller asks for it.
        if (!broker->waitForMembers("bench", {1, 0}))
            return;
        const std::string token = broker->issueToken("bench", SignalBroker::Role::controller);
        const auto controllerParams = params(token);
        handle = controller->loginRoom(&controllerParams);
        link().wait([] { return link().controllerState == ConnectionControllerRoomLoggedIn; });
        const ConnectParams none{nullptr, 0, nullptr, 0};
        controller->connect(handle, &none);
        link().wait([] { return link().peerState == ConnectionPeerConnected && link().devicePeer != 0; });
    }
    ~Session() {
        controller->exitRoom(handle);
        link().controlled->destroyRoom(link().device);
        link().update([] {
            link().controllerState = 0;
            link().peerState = 0;
            link().devicePeer = 0;
        });
    }
};

} // namespace quarn_bench
