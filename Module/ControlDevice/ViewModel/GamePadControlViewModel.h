#pragma once

#include "Common/ExternalDevice/GamePad/GamePadModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The session's side of the local game controllers: tells the controlled side which slots are plugged in or
// unplugged, sends every state change and passes its rumble requests on. One per control page. Main thread.
class GamePadControlViewModel final : public std::enable_shared_from_this<GamePadControlViewModel> {
public:
    // Binds the shared controller manager's callbacks to the new view model.
    [[nodiscard]] static std::shared_ptr<GamePadControlViewModel> make();
    ~GamePadControlViewModel();
    GamePadControlViewModel(const GamePadControlViewModel&) = delete;
    GamePadControlViewModel& operator=(const GamePadControlViewModel&) = delete;

    // Puts a JSON text on the session's control channel; installed by the control page.
    std::function<void(const std::string&)> sendContent;

    void bindDeviceManager();
    void gamePadConnectToAll();
    void gamePadDisConnectToAll();
    void sendGamepadUpdateControl(GamePadUpdateModel model);
    void sendGamepadConnectedControl(GamePadIndex index);
    void sendGamepadDisconnectControl(GamePadIndex index);
    void receiveHaptic(int64_t index, int64_t leftMotor, int64_t rightMotor);

private:
    GamePadControlViewModel() = default;
    void send(const std::string& text);
};
