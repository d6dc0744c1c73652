#pragma once

#include "Common/ExternalDevice/GamePad/GamePadModel.h"
#include "Platform/GameControllers.h"

#include <functional>
#include <map>
#include <memory>
#include <string_view>

// The process-wide game-controller manager: gives each connected controller one of four player slots, keeps its
// state and reports connections and every element change to one listener (the session's controller model, the
// last one installed). It also routes rumble from the remote side to the controller of a slot. Main thread.
class ExternalDeviceManager final {
public:
    using KeyButtonCallBack = std::function<void(GamePadModel&, GamePadButton, const GamePadInputDataType&)>;
    using ModelCallBack = std::function<void(GamePadModel&)>;
    using ConnectReporter = std::function<void(int64_t count)>;

    [[nodiscard]] static ExternalDeviceManager& shared();
    // Tests install a fake. Replacing the controllers forgets every set-up controller.
    void setGameControllers(std::shared_ptr<GameControllers> controllers);
    // Where the program's controllers come from. They start with the first session's controller model
    // (startGameControllers) and are tracked from then on, session or not: until then nothing polls for them.
    void setGameControllersSource(std::function<std::shared_ptr<GameControllers>()> source);
    void startGameControllers();
    [[nodiscard]] bool hasGameControllers() const { return controllers_ != nullptr; }
    // In place of the analytics event of a connection (tests).
    void setConnectReporter(ConnectReporter reporter);

    std::map<GamePadIndex, std::shared_ptr<GamePadModel>> gamePads;
    KeyButtonCallBack keyButtonCallBack;
    ModelCallBack connectCallBack;
    ModelCallBack disconnectCallBack;

    void gamePadDidConnect(const GameControllers::Controller& controller);
    void gamePadDidDisconnect(const GameControllers::Controller& controller);
    [[nodiscard]] std::shared_ptr<GamePadModel> setupGameController(const GameControllers::Controller& controller);
    [[nodiscard]] std::shared_ptr<GamePadModel> removeGameController(const GameControllers::Controller& controller);
    [[nodiscard]] int64_t getAttachedDeviceCount() const;
    void receiveHaptic(int64_t index, int64_t leftMotor, int64_t rightMotor);

private:
    ExternalDeviceManager() = default;
    [[nodiscard]] std::shared_ptr<GamePadModel> modelOf(int controllerId) const;
    void element(int controllerId, GameControllers::Element element, const GamePadInputDataType& value, bool pressed,
                 float buttonVal);

    std::shared_ptr<GameControllers> controllers_;
    std::function<std::shared_ptr<GameControllers>()> controllersSource_;
    ConnectReporter connectReporter_;
};
