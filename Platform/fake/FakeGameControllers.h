#pragma once

#include "Platform/GameControllers.h"

#include <map>
#include <vector>

// Controllers plugged and moved by the test.
class FakeGameControllers final : public GameControllers {
public:
    struct Rumble {
        int id;
        uint16_t left;
        uint16_t right;
        uint32_t milliseconds;
    };
    std::vector<Rumble> rumbles;
    std::map<int, Snapshot> snapshots;
    std::map<int, bool> withRumble;

    void setListener(Listener listener) override { listener_ = std::move(listener); }
    void setPlayerIndex(int id, int playerIndex) override { controllers_[id].playerIndex = playerIndex; }
    std::optional<Snapshot> snapshot(int id) const override {
        auto found = snapshots.find(id);
        return found == snapshots.end() ? std::optional<Snapshot>(Snapshot{}) : found->second;
    }
    bool hasRumble(int id) const override {
        auto found = withRumble.find(id);
        return found == withRumble.end() || found->second;
    }
    bool rumble(int id, uint16_t left, uint16_t right, uint32_t milliseconds) override {
        rumbles.push_back({id, left, right, milliseconds});
        return true;
    }

    void plug(Controller controller) {
        controllers_[controller.id] = controller;
        if (listener_.connected)
            listener_.connected(controller);
    }
    void unplug(int id) {
        auto controller = controllers_[id];
        controllers_.erase(id);
        if (listener_.disconnected)
            listener_.disconnected(controller);
    }
    [[nodiscard]] std::optional<int> playerIndex(int id) { return controllers_[id].playerIndex; }
    const Listener& listener() const { return listener_; }

private:
    Listener listener_;
    std::map<int, Controller> controllers_;
};
