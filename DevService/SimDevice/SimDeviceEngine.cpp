#include "DevService/SimDevice/SimDeviceEngine.h"

#include "DevService/SimDevice/SimDevice.h"

namespace {

void onRoomState(uint32_t handle, uint32_t state, int32_t code) {
    if (auto device = SimDeviceEngine::shared().device(handle))
        device->roomStateChanged(handle, state, code);
}

void onPeer(uint32_t handle, uint32_t peer, uint32_t state, const uint8_t* appData, int32_t length, const char*) {
    if (auto device = SimDeviceEngine::shared().device(handle))
        device->peerChanged(
            peer, state, appData ? std::string(reinterpret_cast<const char*>(appData), size_t(length)) : std::string());
}

void onPeerData(uint32_t handle, uint32_t peer, uint32_t channel, const uint8_t* data, int32_t length) {
    if (auto device = SimDeviceEngine::shared().device(handle))
        device->dataReceived(peer, channel,
                             data ? std::string(reinterpret_cast<const char*>(data), size_t(length)) : std::string());
}

const ControlledCallback kCallbacks{nullptr, nullptr, nullptr, nullptr, &onRoomState, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, &onPeer, nullptr,      nullptr, &onPeerData};

} // namespace

SimDeviceEngine& SimDeviceEngine::shared() {
    static auto* engine = new SimDeviceEngine;
    return *engine;
}

SimDeviceEngine::SimDeviceEngine() : controlled_(ExchangeControlledInterface(&kCallbacks)) {}

uint32_t SimDeviceEngine::createRoom(const std::string& token, const std::vector<std::string>& servers,
                                     const std::weak_ptr<SimDevice>& device) {
    std::vector<const char*> list;
    std::vector<uint32_t> lengths;
    for (const auto& server : servers) {
        list.push_back(server.c_str());
        lengths.push_back(uint32_t(server.size()));
    }
    // A device comes back by itself when its link to the broker breaks.
    const RoomParams params{token.c_str(),
                            uint32_t(token.size()),
                            list.data(),
                            lengths.data(),
                            uint32_t(list.size()),
                            5000,
                            500,
                            "",
                            0,
                            "",
                            0};
    // Held across the creation, so that the room's first callbacks wait for the registration.
    std::lock_guard lock(mutex_);
    const uint32_t handle = controlled_->createRoom(&params);
    if (handle != 0)
        devices_[handle] = device;
    return handle;
}

void SimDeviceEngine::destroyRoom(uint32_t handle) {
    {
        std::lock_guard lock(mutex_);
        devices_.erase(handle);
    }
    // Not under the lock: destroying waits for a running callback, which may be waiting for the lock.
    controlled_->destroyRoom(handle);
}

std::shared_ptr<SimDevice> SimDeviceEngine::device(uint32_t handle) {
    std::lock_guard lock(mutex_);
    auto found = devices_.find(handle);
    return found == devices_.end() ? nullptr : found->second.lock();
}
