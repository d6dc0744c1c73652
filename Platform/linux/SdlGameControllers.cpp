/*
 * Loads the controller module at run time and wraps the object it returns in one that a repeating
 * timer pumps. During a pump the module reports to a relay listener, which updates the set of
 * connected ids, picks the timer's interval from it and then passes the event on to the caller's
 * listener. Queries and rumble go straight to the module's object. Without a usable module, make()
 * returns null.
 */
#include "Platform/LoadableModule.h"
#include "Platform/Timer.h"
#include "Platform/linux/GameControllersModule.h"
#include "Platform/linux/X11InputBackends.h"

#include <memory>
#include <set>

#ifndef VELKOR_GAMEPAD_MODULE_BUILD_PATH
#define VELKOR_GAMEPAD_MODULE_BUILD_PATH ""
#endif

namespace {

using GameControllersModule::PolledGameControllers;

// The module's controllers, pumped by a timer on the main queue: often while a controller is connected, so its input
// goes out without delay, and seldom otherwise, where only a newly plugged controller is waited for and an idle
// program must not wake the processor a hundred times a second.
class PumpedGameControllers final : public GameControllers, public std::enable_shared_from_this<PumpedGameControllers> {
public:
    // In seconds: 0.008 gives about 125 pumps a second and 0.5 gives two, so a new controller may
    // wait about half a second to be noticed.
    static constexpr double kConnectedInterval = 0.008;
    static constexpr double kIdleInterval = 0.5;

    static std::shared_ptr<PumpedGameControllers> start(std::unique_ptr<PolledGameControllers> polled) {
        // weak_from_this() is empty until a shared_ptr owns the object, so the listener and the
        // timer are set up here and not in the constructor.
        auto controllers = std::shared_ptr<PumpedGameControllers>(new PumpedGameControllers(std::move(polled)));
        controllers->installListener();
        controllers->schedulePump();
        return controllers;
    }

    ~PumpedGameControllers() override { pump_.reset(); }

    void setListener(Listener listener) override {
        listener_ = std::move(listener);
        installListener();
    }
    void setPlayerIndex(int id, int playerIndex) override { polled_->setPlayerIndex(id, playerIndex); }
    std::optional<Snapshot> snapshot(int id) const override { return polled_->snapshot(id); }
    bool hasRumble(int id) const override { return polled_->hasRumble(id); }
    bool rumble(int id, uint16_t left, uint16_t right, uint32_t milliseconds) override {
        return polled_->rumble(id, left, right, milliseconds);
    }

private:
    explicit PumpedGameControllers(std::unique_ptr<PolledGameControllers> polled) : polled_(std::move(polled)) {}

    // The module hears the caller's listener through this one, which also keeps the connected controllers.
    void installListener() {
        std::weak_ptr<PumpedGameControllers> weak = weak_from_this();
        // The copy keeps the caller's other callbacks, which the module then calls directly; only
        // connected and disconnected are replaced.
        Listener relay = listener_;
        relay.connected = [weak](const Controller& controller) {
            auto self = weak.lock();
            if (!self)
                return;
            // The set changes before schedulePump(), which reads it to choose the interval.
            self->connected_.insert(controller.id);
            self->schedulePump();
            if (self->listener_.connected)
                self->listener_.connected(controller);
        };
        relay.disconnected = [weak](const Controller& controller) {
            auto self = weak.lock();
            if (!self)
                return;
            self->connected_.erase(controller.id);
            self->schedulePump();
            if (self->listener_.disconnected)
                self->listener_.disconnected(controller);
        };
        polled_->setListener(std::move(relay));
    }

    void schedulePump() {
        const double interval = connected_.empty() ? kIdleInterval : kConnectedInterval;
        // A second controller arriving, or one of two leaving, keeps the running timer.
        if (pump_ && interval == interval_)
            return;
        interval_ = interval;
        std::weak_ptr<PumpedGameControllers> weak = weak_from_this();
        pump_ = std::make_unique<Timer>(interval, true, [weak] {
            if (auto self = weak.lock())
                self->polled_->pump();
        });
    }

    std::unique_ptr<PolledGameControllers> polled_;
    Listener listener_;
    std::set<int> connected_;
    double interval_ = 0;
    std::unique_ptr<Timer> pump_;
};

} // namespace

std::shared_ptr<GameControllers> SdlGameControllers::make() {
    auto entry = reinterpret_cast<GameControllersModule::Entry>(LoadableModule::entry(
        GameControllersModule::kFileName, VELKOR_GAMEPAD_MODULE_BUILD_PATH, GameControllersModule::kEntryName));
    if (!entry)
        return nullptr;
    // Takes ownership of the raw pointer, which is null when the module refuses the interface
    // version or cannot start SDL.
    std::unique_ptr<PolledGameControllers> polled(entry(GameControllersModule::kInterfaceVersion));
    if (!polled)
        return nullptr;
    return PumpedGameControllers::start(std::move(polled));
}
