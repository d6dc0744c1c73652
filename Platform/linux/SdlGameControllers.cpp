#include "Platform/LoadableModule.h"
#include "Platform/Timer.h"
#include "Platform/linux/GameControllersModule.h"
#include "Platform/linux/X11InputBackends.h"

#ifndef VELKOR_GAMEPAD_MODULE_BUILD_PATH
#define VELKOR_GAMEPAD_MODULE_BUILD_PATH ""
#endif

namespace {

using GameControllersModule::PolledGameControllers;

// The module's controllers, pumped by a timer on the main queue.
class PumpedGameControllers final : public GameControllers {
public:
    static std::shared_ptr<PumpedGameControllers> start(std::unique_ptr<PolledGameControllers> polled) {
        auto controllers = std::shared_ptr<PumpedGameControllers>(new PumpedGameControllers(std::move(polled)));
        std::weak_ptr<PumpedGameControllers> weak = controllers;
        controllers->pump_ = std::make_unique<Timer>(0.008, true, [weak] {
            if (auto self = weak.lock())
                self->polled_->pump();
        });
        return controllers;
    }

    ~PumpedGameControllers() override { pump_.reset(); }

    void setListener(Listener listener) override { polled_->setListener(std::move(listener)); }
    void setPlayerIndex(int id, int playerIndex) override { polled_->setPlayerIndex(id, playerIndex); }
    std::optional<Snapshot> snapshot(int id) const override { return polled_->snapshot(id); }
    bool hasRumble(int id) const override { return polled_->hasRumble(id); }
    bool rumble(int id, uint16_t left, uint16_t right, uint32_t milliseconds) override {
        return polled_->rumble(id, left, right, milliseconds);
    }

private:
    explicit PumpedGameControllers(std::unique_ptr<PolledGameControllers> polled) : polled_(std::move(polled)) {}

    std::unique_ptr<PolledGameControllers> polled_;
    std::unique_ptr<Timer> pump_;
};

} // namespace

std::shared_ptr<GameControllers> SdlGameControllers::make() {
    auto entry = reinterpret_cast<GameControllersModule::Entry>(LoadableModule::entry(
        GameControllersModule::kFileName, VELKOR_GAMEPAD_MODULE_BUILD_PATH, GameControllersModule::kEntryName));
    if (!entry)
        return nullptr;
    std::unique_ptr<PolledGameControllers> polled(entry(GameControllersModule::kInterfaceVersion));
    if (!polled)
        return nullptr;
    return PumpedGameControllers::start(std::move(polled));
}
