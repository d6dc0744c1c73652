#include "Module/ControlDevice/ViewModel/GamePadControlViewModel.h"

#include "Common/ExternalDevice/GamePad/ExternalDeviceManager.h"
#include "Common/Log/Log.h"

#include <algorithm>
#include <vector>

namespace {

// Every live view model, oldest first; the newest holds the shared callbacks.
std::vector<std::weak_ptr<GamePadControlViewModel>>& liveModels() {
    static std::vector<std::weak_ptr<GamePadControlViewModel>> models;
    return models;
}

} // namespace

std::shared_ptr<GamePadControlViewModel> GamePadControlViewModel::make() {
    std::shared_ptr<GamePadControlViewModel> model(new GamePadControlViewModel);
    liveModels().push_back(model);
    model->bindDeviceManager();
    ExternalDeviceManager::shared().startGameControllers();
    return model;
}

GamePadControlViewModel::~GamePadControlViewModel() {
    auto& models = liveModels();
    std::erase_if(models, [](const auto& weak) { return weak.expired(); });
    // A closed page's callbacks would do nothing: the newest remaining session takes the controllers back.
    if (!models.empty()) {
        if (auto newest = models.back().lock())
            newest->bindDeviceManager();
    } else {
        auto& manager = ExternalDeviceManager::shared();
        manager.connectCallBack = nullptr;
        manager.disconnectCallBack = nullptr;
        manager.keyButtonCallBack = nullptr;
    }
}

void GamePadControlViewModel::bindDeviceManager() {
    auto& manager = ExternalDeviceManager::shared();
    std::weak_ptr<GamePadControlViewModel> weak = weak_from_this();
    manager.connectCallBack = [weak](GamePadModel& pad) {
        if (auto self = weak.lock())
            self->sendGamepadConnectedControl(pad.index);
    };
    manager.disconnectCallBack = [weak](GamePadModel& pad) {
        if (auto self = weak.lock())
            self->sendGamepadDisconnectControl(pad.index);
    };
    manager.keyButtonCallBack = [weak](GamePadModel& pad, GamePadButton button, const GamePadInputDataType& value) {
        auto self = weak.lock();
        if (!self || !pad.currentInputData)
            return;
        pad.updateInputData(button, value);
        self->sendGamepadUpdateControl(*pad.currentInputData);
    };
}

void GamePadControlViewModel::gamePadConnectToAll() {
    Log::verbose("手柄 控制页连上，发起连接");
    for (const auto& [index, pad] : ExternalDeviceManager::shared().gamePads)
        sendGamepadConnectedControl(index);
}

void GamePadControlViewModel::gamePadDisConnectToAll() {
    Log::verbose("手柄 控制页关闭，全新断开");
    for (const auto& [index, pad] : ExternalDeviceManager::shared().gamePads)
        sendGamepadDisconnectControl(index);
}

void GamePadControlViewModel::sendGamepadUpdateControl(GamePadUpdateModel model) {
    model.action = GamePadActionType::update;
    const std::string text = model.encode();
    if (text.empty())
        return;
    Log::verbose("手柄 sendGamepadUpdateControl: " + text);
    send(text);
}

void GamePadControlViewModel::sendGamepadConnectedControl(GamePadIndex index) {
    const std::string text = GamePadUpdateModel::connectionText(GamePadActionType::connect, index);
    Log::info("手柄 控制页连上，连接手柄:" + std::to_string(int64_t(index)));
    send(text);
}

void GamePadControlViewModel::sendGamepadDisconnectControl(GamePadIndex index) {
    const std::string text = GamePadUpdateModel::connectionText(GamePadActionType::disconnect, index);
    Log::info("手柄 控制页断开，断开手柄:" + std::to_string(int64_t(index)));
    send(text);
}

void GamePadControlViewModel::receiveHaptic(int64_t index, int64_t leftMotor, int64_t rightMotor) {
    Log::verbose("手柄 发生震动-" + std::to_string(index) + "-" + std::to_string(leftMotor) + "-" +
                 std::to_string(rightMotor));
    ExternalDeviceManager::shared().receiveHaptic(index, leftMotor, rightMotor);
}

void GamePadControlViewModel::send(const std::string& text) {
    if (!text.empty() && sendContent)
        sendContent(text);
}
