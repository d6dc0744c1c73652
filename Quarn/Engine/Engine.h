#pragma once

#include "Quarn/Engine/EngineConfig.h"
#include "Quarn/Engine/EngineLog.h"
#include "Quarn/Engine/RoomLink.h"
#include "Quarn/quarn.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace quarn {

// One exchange: the caller's callbacks and the state initialize set for the rooms made through it.
struct EngineInstance {
    const void* source = nullptr;
    ControllerCallback controllerCallbacks{};
    ControlledCallback controlledCallbacks{};
    std::shared_ptr<const EngineConfig> config = EngineConfig::defaults();
    std::shared_ptr<EngineLog> log = std::make_shared<EngineLog>();
    std::string decodeCapability;
};

// The process-wide registry: exchanges, handles and their rooms.
class Engine final {
public:
    static constexpr size_t kMaxInstances = 32;

    static Engine& shared();

    // The instance for this table (the same one for the same table), or -1 when all are taken.
    int exchangeController(const ControllerCallback* callbacks);
    int exchangeControlled(const ControlledCallback* callbacks);

    int32_t initialize(wire::Side side, size_t instance, const char* logPath, const char* configPath);
    int32_t finalize(wire::Side side, size_t instance);

    // 0 once every handle has been given out: handles are never reused.
    uint32_t newHandle();
    // Registers, starts and opens the room; the caller returns its handle right after.
    void launch(const std::shared_ptr<RoomLink>& room);
    int32_t end(wire::Side side, size_t instance, uint32_t handle);

    template <class Room> std::shared_ptr<Room> find(wire::Side side, size_t instance, uint32_t handle) {
        std::lock_guard lock(mutex_);
        auto found = rooms_.find(handle);
        if (found == rooms_.end() || found->second->side() != side || found->second->instance() != instance)
            return nullptr;
        return std::static_pointer_cast<Room>(found->second);
    }

    // Copies taken under the lock: what a new room of that instance starts from.
    EngineInstance snapshot(wire::Side side, size_t instance);
    // Keeps the text for the caller until the next call.
    const char* storeDecodeCapability(size_t instance, std::string text, uint32_t& length);

private:
    Engine() = default;

    std::mutex mutex_;
    std::array<EngineInstance, kMaxInstances> controllers_{};
    std::array<EngineInstance, kMaxInstances> controlled_{};
    size_t controllerCount_ = 0;
    size_t controlledCount_ = 0;
    std::atomic<uint32_t> lastHandle_{0};
    std::unordered_map<uint32_t, std::shared_ptr<RoomLink>> rooms_;
};

} // namespace quarn
