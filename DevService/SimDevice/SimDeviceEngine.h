#pragma once

#include "Quarn/quarn.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class SimDevice;

// The simulated devices' one exchange of the engine's controlled side, routing each callback to the device that
// owns the room.
class SimDeviceEngine final {
public:
    static SimDeviceEngine& shared();

    [[nodiscard]] const Controlled& controlled() const { return *controlled_; }

    // Creates the room and registers its device before any callback of the room can look for it.
    uint32_t createRoom(const std::string& token, const std::vector<std::string>& servers,
                        const std::weak_ptr<SimDevice>& device);
    // Unregisters, then destroys: no callback reaches the device afterwards.
    void destroyRoom(uint32_t handle);

    [[nodiscard]] std::shared_ptr<SimDevice> device(uint32_t handle);

private:
    SimDeviceEngine();

    const Controlled* controlled_;
    std::mutex mutex_;
    std::unordered_map<uint32_t, std::weak_ptr<SimDevice>> devices_;
};
