#include "Common/ExternalDevice/GamePad/ExternalDeviceManager.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"

#include <array>

namespace {

GamePadCategory categoryOf(GameControllers::Family family) {
    switch (family) {
    case GameControllers::Family::xbox:
        return GamePadCategory::XBox;
    case GameControllers::Family::dualShock:
        return GamePadCategory::DualShock;
    case GameControllers::Family::dualSense:
        return GamePadCategory::DualSense;
    case GameControllers::Family::others:
        return GamePadCategory::Others;
    }
    return GamePadCategory::Others;
}

void logController(const char* prefix, const GameControllers::Controller& controller) {
    Log::info(std::string(prefix) + std::to_string(controller.playerIndex.value_or(-1)) +
              " 名称:" + controller.vendorName + " 型号:" + controller.productCategory);
}

} // namespace

ExternalDeviceManager& ExternalDeviceManager::shared() {
    static ExternalDeviceManager* manager = new ExternalDeviceManager();
    return *manager;
}

void ExternalDeviceManager::setConnectReporter(ConnectReporter reporter) {
    connectReporter_ = std::move(reporter);
}

void ExternalDeviceManager::setGameControllersSource(std::function<std::shared_ptr<GameControllers>()> source) {
    controllersSource_ = std::move(source);
}

void ExternalDeviceManager::startGameControllers() {
    if (controllers_ || !controllersSource_)
        return;
    setGameControllers(controllersSource_());
}

void ExternalDeviceManager::setGameControllers(std::shared_ptr<GameControllers> controllers) {
    if (controllers_)
        controllers_->setListener({});
    gamePads.clear();
    controllers_ = std::move(controllers);
    if (!controllers_)
        return;
    GameControllers::Listener listener;
    listener.connected = [this](const GameControllers::Controller& c) { gamePadDidConnect(c); };
    listener.disconnected = [this](const GameControllers::Controller& c) { gamePadDidDisconnect(c); };
    listener.button = [this](int id, GameControllers::Element e, bool pressed, float value) {
        element(id, e, GamePadButtonValue{pressed}, pressed, value);
    };
    listener.trigger = [this](int id, GameControllers::Element e, float value) {
        element(id, e, value, value > 0, value);
    };
    listener.axes = [this](int id, GameControllers::Element e, double x, double y) {
        element(id, e, Ruvane::Point{x, y}, false, 0);
    };
    controllers_->setListener(std::move(listener));
}

void ExternalDeviceManager::gamePadDidConnect(const GameControllers::Controller& controller) {
    logController("手柄连上 序号:", controller);
    if (auto model = setupGameController(controller); model && connectCallBack)
        connectCallBack(*model);
    const int64_t count = getAttachedDeviceCount();
    if (connectReporter_)
        connectReporter_(count);
    else
        StatisticsEvent::report("gamepad_connect_su", {{StatisticParamKey::count_num, count}});
}

void ExternalDeviceManager::gamePadDidDisconnect(const GameControllers::Controller& controller) {
    logController("手柄断开 序号:", controller);
    auto model = removeGameController(controller);
    if (!model)
        return;
    model->hapticFeedbackType.closeFeedback();
    if (disconnectCallBack)
        disconnectCallBack(*model);
}

std::shared_ptr<GamePadModel>
ExternalDeviceManager::setupGameController(const GameControllers::Controller& controller) {
    std::optional<GamePadIndex> slot;
    for (auto candidate : {GamePadIndex::index1, GamePadIndex::index2, GamePadIndex::index3, GamePadIndex::index4})
        if (!gamePads.contains(candidate)) {
            slot = candidate;
            break;
        }
    // Without a free slot the controller is not set up: it must not take over a slot another controller holds.
    if (!slot)
        return nullptr;
    if (controllers_)
        controllers_->setPlayerIndex(controller.id, static_cast<int>(*slot));
    Log::verbose("手柄分配序号：" + std::to_string(static_cast<int64_t>(*slot)));

    auto model = std::make_shared<GamePadModel>();
    model->categoryName = controller.productCategory;
    model->displayName = controller.vendorName;
    model->index = *slot;
    model->controllerId = controller.id;
    model->category = categoryOf(controller.family);
    model->setupHandlers(controller.hasExtendedProfile);
    if (controller.hasExtendedProfile && controllers_)
        model->refreshInputData(controllers_->snapshot(controller.id));
    model->hapticFeedbackType.initEngine(controllers_, controller.id);

    auto forward = [this](GamePadModel& pad, GamePadButton button, const GamePadInputDataType& value) {
        if (keyButtonCallBack)
            keyButtonCallBack(pad, button, value);
    };
    model->keyButtonCallBack = [forward](GamePadModel& pad, GamePadButton button, bool pressed) {
        forward(pad, button, GamePadButtonValue{pressed});
    };
    model->intensityButtonCallBack = [forward](GamePadModel& pad, GamePadButton button, float value) {
        forward(pad, button, value);
    };
    model->dimensionButtonCallBack = [forward](GamePadModel& pad, GamePadButton button, Ruvane::Point point) {
        forward(pad, button, point);
    };
    gamePads[*slot] = model;
    return model;
}

std::shared_ptr<GamePadModel>
ExternalDeviceManager::removeGameController(const GameControllers::Controller& controller) {
    // By the controller itself, not its player index: a controller that was never set up may carry the index of
    // one that was.
    for (auto it = gamePads.begin(); it != gamePads.end(); ++it) {
        if (it->second->controllerId != controller.id)
            continue;
        auto model = it->second;
        gamePads.erase(it);
        Log::verbose("手柄移除[" + std::to_string(static_cast<int64_t>(model->index)) + "]");
        return model;
    }
    return nullptr;
}

int64_t ExternalDeviceManager::getAttachedDeviceCount() const {
    const auto count = static_cast<int64_t>(gamePads.size());
    Log::verbose("手柄 当前总数" + std::to_string(count));
    return count;
}

void ExternalDeviceManager::receiveHaptic(int64_t index, int64_t leftMotor, int64_t rightMotor) {
    auto slot = gamePadIndex(index);
    if (!slot)
        return;
    auto found = gamePads.find(*slot);
    if (found == gamePads.end())
        return;
    found->second->hapticFeedbackType.vibration(leftMotor, rightMotor);
}

std::shared_ptr<GamePadModel> ExternalDeviceManager::modelOf(int controllerId) const {
    for (const auto& [slot, model] : gamePads)
        if (model->controllerId == controllerId)
            return model;
    return nullptr;
}

void ExternalDeviceManager::element(int controllerId, GameControllers::Element element,
                                    const GamePadInputDataType& value, bool pressed, float buttonVal) {
    if (auto model = modelOf(controllerId))
        model->handleElement(element, value, pressed, buttonVal);
}
