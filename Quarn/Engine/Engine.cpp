#include "Quarn/Engine/Engine.h"

namespace quarn {

Engine& Engine::shared() {
    // Never destroyed: rooms may still be finishing on their own threads while the process exits.
    static auto* engine = new Engine;
    return *engine;
}

int Engine::exchangeController(const ControllerCallback* callbacks) {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < controllerCount_; ++i) {
        if (controllers_[i].source == callbacks) {
            controllers_[i].controllerCallbacks = callbacks ? *callbacks : ControllerCallback{};
            return static_cast<int>(i);
        }
    }
    if (controllerCount_ == kMaxInstances)
        return -1;
    EngineInstance& instance = controllers_[controllerCount_];
    instance.source = callbacks;
    instance.controllerCallbacks = callbacks ? *callbacks : ControllerCallback{};
    return static_cast<int>(controllerCount_++);
}

int Engine::exchangeControlled(const ControlledCallback* callbacks) {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < controlledCount_; ++i) {
        if (controlled_[i].source == callbacks) {
            controlled_[i].controlledCallbacks = callbacks ? *callbacks : ControlledCallback{};
            return static_cast<int>(i);
        }
    }
    if (controlledCount_ == kMaxInstances)
        return -1;
    EngineInstance& instance = controlled_[controlledCount_];
    instance.source = callbacks;
    instance.controlledCallbacks = callbacks ? *callbacks : ControlledCallback{};
    return static_cast<int>(controlledCount_++);
}

int32_t Engine::initialize(wire::Side side, size_t instance, const char* logPath, const char* configPath) {
    auto config = EngineConfig::load(configPath ? configPath : "");
    auto log = std::make_shared<EngineLog>(logPath ? logPath : "");
    std::lock_guard lock(mutex_);
    EngineInstance& entry = side == wire::Side::controller ? controllers_[instance] : controlled_[instance];
    entry.log = log;
    if (!config) {
        log->write("configuration file is not a JSON object: " + std::string(configPath ? configPath : ""));
        return QuarnInvalidFormat;
    }
    entry.config = std::move(config);
    log->write(std::string(side == wire::Side::controller ? "controller" : "controlled") + " initialized");
    return QuarnSuccess;
}

int32_t Engine::finalize(wire::Side side, size_t instance) {
    std::vector<std::shared_ptr<RoomLink>> ending;
    {
        std::lock_guard lock(mutex_);
        for (auto it = rooms_.begin(); it != rooms_.end();) {
            if (it->second->side() == side && it->second->instance() == instance) {
                ending.push_back(it->second);
                it = rooms_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& room : ending)
        room->stop();
    return QuarnSuccess;
}

uint32_t Engine::newHandle() {
    uint32_t current = lastHandle_.load();
    do {
        if (current == UINT32_MAX)
            return 0;
    } while (!lastHandle_.compare_exchange_weak(current, current + 1));
    return current + 1;
}

void Engine::launch(const std::shared_ptr<RoomLink>& room) {
    {
        std::lock_guard lock(mutex_);
        rooms_[room->handle()] = room;
    }
    room->start();
    room->open();
}

int32_t Engine::end(wire::Side side, size_t instance, uint32_t handle) {
    std::shared_ptr<RoomLink> room;
    {
        std::lock_guard lock(mutex_);
        auto found = rooms_.find(handle);
        if (found == rooms_.end() || found->second->side() != side || found->second->instance() != instance)
            return QuarnUnknownHandle;
        room = found->second;
        rooms_.erase(found);
    }
    room->stop();
    return QuarnSuccess;
}

EngineInstance Engine::snapshot(wire::Side side, size_t instance) {
    std::lock_guard lock(mutex_);
    return side == wire::Side::controller ? controllers_[instance] : controlled_[instance];
}

const char* Engine::storeDecodeCapability(size_t instance, std::string text, uint32_t& length) {
    std::lock_guard lock(mutex_);
    EngineInstance& entry = controllers_[instance];
    entry.decodeCapability = std::move(text);
    length = static_cast<uint32_t>(entry.decodeCapability.size());
    return entry.decodeCapability.c_str();
}

} // namespace quarn
