#include "Module/HomeDevice/ViewModel/HomeDeviceViewModel.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Platform/Clock.h"
#include "Platform/Reachability.h"

namespace {

// Where the page reads the envelope's code itself, a service refusal is a reply, not a failure.
Promise<BaseResponse> envelope(const API& target) {
    return makeAPIRequest<BaseResponse>(target).recover([](const Error& error) {
        auto [promise, resolver] = Promise<BaseResponse>::pending();
        if (const auto* refusal = APIError::from(error))
            resolver.fulfill(BaseResponse{refusal->serviceCode(), refusal->message()});
        else
            resolver.reject(error);
        return promise;
    });
}

} // namespace

HomeDeviceServices HomeDeviceViewModel::programServices() {
    HomeDeviceServices s;
    s.deviceList = [] { return makeAPIRequest<DataResponse<DevicesResponse>>(API::getDeviceList()); };
    s.appList = [](const std::string& id) {
        return makeAPIRequest<DataResponse<ApplicationListResponse>>(API::getDeviceAppList(id));
    };
    s.pin = [](const std::string& id, const std::string& dapp, bool pin) {
        return makeAPIRequest<DataResponse<ApplicationPinResponse>>(pin ? API::onPinDeviceApp(id, dapp)
                                                                        : API::unPinDeviceApp(id, dapp));
    };
    s.endApp = [](const std::string& id, const std::string& dapp) {
        return envelope(API::actionForDeviceApp(id, dapp, 2, ""));
    };
    s.modifyDevice = [](const std::string& id, const std::string& alias) {
        return makeAPIRequest<BaseResponse>(API::modifyDevice(id, alias));
    };
    s.reboot = [](const std::string& id) { return envelope(API::devicereboot(id)); };
    s.networkReachable = [] { return Reachability::isNetworkReachable(); };
    s.now = [] { return Clock::current().wallTime(); };
    return s;
}

HomeDeviceWindows& HomeDeviceViewModel::programWindows() {
    static HomeDeviceWindows windows;
    return windows;
}

std::shared_ptr<HomeDeviceViewModel> HomeDeviceViewModel::make(HomeDeviceServices services, HomeDeviceWindows windows) {
    std::shared_ptr<HomeDeviceViewModel> model(new HomeDeviceViewModel(std::move(services), std::move(windows)));
    model->currentDeviceModel = std::make_shared<HomeDeviceInfoViewModel>(nullptr, model);
    model->currentDeviceModel->isLocalData = true;
    std::vector<std::shared_ptr<ApplicationItemModel>> placeholders;
    for (size_t i = 0; i < kShownApplications; ++i) {
        auto empty = std::make_shared<ApplicationItemModel>();
        empty->isLocalData = true;
        placeholders.push_back(std::move(empty));
    }
    model->applicationModel = model->makeApplicationModel(std::move(placeholders));
    return model;
}

HomeDeviceViewModel::HomeDeviceViewModel(HomeDeviceServices services, HomeDeviceWindows windows)
    : services_(std::move(services)), windows_(std::move(windows)) {
    homeLoadingTime = services_.now ? services_.now() : 0;
}

const std::shared_ptr<DeviceModel>& HomeDeviceViewModel::shownDevice() const {
    static const std::shared_ptr<DeviceModel> none;
    return currentDeviceModel ? currentDeviceModel->deviceInfo : none;
}

std::string HomeDeviceViewModel::stateWord() const {
    const auto& device = shownDevice();
    return device ? std::string(analyticsStatusWord(device->localStatus)) : std::string();
}

void HomeDeviceViewModel::homeDeviceUserDidClick(HomeDeviceUserAction action) {
    if (userClick)
        userClick(action);
}

void HomeDeviceViewModel::makeDeviceInfoViewModel(std::shared_ptr<DeviceModel> device) {
    currentDeviceModel = std::make_shared<HomeDeviceInfoViewModel>(std::move(device), weak_from_this());
}

void HomeDeviceViewModel::getDeviceList() {
    Log::debug("优化请求-首页device-发起请求");
    if (!shownDevice() || !services_.deviceList)
        return;
    std::weak_ptr<HomeDeviceViewModel> weak = weak_from_this();
    (void)services_.deviceList()
        .done([weak](const DataResponse<DevicesResponse>& reply) {
            auto self = weak.lock();
            if (!self)
                return;
            self->updateCurrentDevice(reply.data.currentDevice.value_or(nullptr), reply.data.bindedDevices);
            if (self->currentDeviceFinishHandler)
                self->currentDeviceFinishHandler();
        })
        .catchError([weak](const Error& error) {
            if (auto self = weak.lock(); self && self->dataErrorHandler)
                self->dataErrorHandler(error);
        });
}

void HomeDeviceViewModel::updateCurrentDevice(const std::shared_ptr<DeviceModel>& local,
                                              const std::vector<std::shared_ptr<DeviceModel>>& devices) {
    if (local && shownDevice()) {
        const std::string shownId = shownDevice()->deviceID;
        for (const auto& device : devices) {
            if (!device || device->deviceID != shownId)
                continue;
            device->localDeviceID = local->deviceID;
            SpiltHomeDeviceData::refreshLocalStatus(*device);
            makeDeviceInfoViewModel(device);
        }
    }
    if (currentDeviceModel)
        currentDeviceModel->totalDevice = std::int64_t(devices.size());
    getDeviceAppList();
}

bool HomeDeviceViewModel::checkCanStartConnect() const {
    if (!services_.networkReachable || !services_.networkReachable()) {
        Log::debug("停止连接-当前网络不通，不允许发起连接");
        return false;
    }
    if (!homeConnectionIsSuccess || homeConnectionIsSuccess())
        return true;
    Log::debug("停止连接-当前信令失败，不允许发起连接");
    return false;
}

bool HomeDeviceViewModel::focusControlWindow() const {
    const auto& device = shownDevice();
    return device && windows_.focusControlWindow && windows_.focusControlWindow(device->deviceID);
}

void HomeDeviceViewModel::startControl(const std::shared_ptr<ApplicationItemModel>& app, bool forceJoin) {
    const auto& device = shownDevice();
    if (!device)
        return;
    std::weak_ptr<HomeDeviceViewModel> weak = weak_from_this();
    auto didClose = [weak] {
        if (auto self = weak.lock())
            self->controlWindowDidClose();
    };
    if (windows_.closeControlWindow && windows_.closeControlWindow(device->deviceID, didClose))
        return;
    openControlWindow(app, forceJoin);
}

ConnectDeviceInput HomeDeviceViewModel::connectInput(bool forceJoin) const {
    return controlInput(shownDevice(), windows_, forceJoin);
}

ConnectDeviceInput HomeDeviceViewModel::controlInput(const std::shared_ptr<DeviceModel>& device,
                                                     const HomeDeviceWindows& windows, bool forceJoin) {
    ConnectDeviceInput input;
    if (windows.room)
        input.roomManager = windows.room(device->deviceID);
    input.deviceId = device->deviceID;
    input.deviceInfo = device;
    input.enterSource = EnterSourceType::desktop;
    input.forceJoin = forceJoin;
    input.connectType = ControllerConnectRoomType::control;
    return input;
}

void HomeDeviceViewModel::openControlWindow(const std::shared_ptr<ApplicationItemModel>& app, bool forceJoin) {
    const auto& device = shownDevice();
    if (!device)
        return;
    if (!app)
        StatisticsEvent::report("click_home_control", {{"state_string", stateWord()}});
    ConnectDeviceInput input = connectInput(forceJoin);
    if (app) {
        input.enterSource = EnterSourceType::shortcut;
        input.launchAppInfo = launchInfo(*app);
    }
    if (!windows_.openControlWindow)
        return;
    std::weak_ptr<HomeDeviceViewModel> weak = weak_from_this();
    windows_.openControlWindow(input, [weak] {
        if (auto self = weak.lock())
            self->controlWindowDidClose();
    });
}

std::optional<LaunchAppInfo> HomeDeviceViewModel::launchInfo(const ApplicationItemModel& app) {
    if (!app.dappId || !app.name || !app.targetPath)
        return std::nullopt;
    VexoPb_LaunchApp launch;
    launch.set_dapp_id(*app.dappId);
    launch.set_name(*app.name);
    launch.set_target_path(*app.targetPath);
    launch.set_args("");
    return LaunchAppInfo(std::move(launch));
}

void HomeDeviceViewModel::controlWindowDidClose() {
    const auto& device = shownDevice();
    if (!device || device->localStatus != DeviceLocalStatus::hasConnectByLocal)
        return;
    device->localStatus = DeviceLocalStatus::online;
    if (applicationModel) {
        applicationModel->deviceInfo = device;
        applicationModel->updateApplications();
    }
    if (currentDeviceFinishHandler)
        currentDeviceFinishHandler();
    if (applicationFinishHandler)
        applicationFinishHandler();
}

void HomeDeviceViewModel::openFileTransfer() {
    const auto& device = shownDevice();
    if (!device)
        return;
    if (windows_.focusFileWindow && windows_.focusFileWindow(device->deviceID))
        return;
    startFileTransfer(false);
}

void HomeDeviceViewModel::startFileTransfer(bool forceJoin) {
    const auto& device = shownDevice();
    if (!device)
        return;
    if (windows_.closeFileWindow && windows_.closeFileWindow(device->deviceID))
        return;
    ConnectDeviceInput input = connectInput(forceJoin);
    if (windows_.localDevice)
        input.localDeviceInfo = windows_.localDevice();
    if (windows_.openFileWindow)
        windows_.openFileWindow(input);
}

void HomeDeviceViewModel::requestEditDeviceName(const std::string& deviceID, const std::string& alias) {
    if (!services_.modifyDevice)
        return;
    std::weak_ptr<HomeDeviceViewModel> weak = weak_from_this();
    (void)services_.modifyDevice(deviceID, alias)
        .done([weak](const BaseResponse&) {
            if (auto self = weak.lock(); self && self->editDeviceNameFinishHandler)
                self->editDeviceNameFinishHandler();
        })
        .catchError([weak](const Error& error) {
            Log::error("编辑设备名称失败:" + error.description());
            if (auto self = weak.lock(); self && self->dataErrorHandler)
                self->dataErrorHandler(error);
        });
}

void HomeDeviceViewModel::restartDevice() {
    const auto& device = shownDevice();
    if (!device || !services_.reboot)
        return;
    std::weak_ptr<HomeDeviceViewModel> weak = weak_from_this();
    (void)services_.reboot(device->deviceID)
        .done([weak](const BaseResponse& reply) {
            auto self = weak.lock();
            if (!self)
                return;
            if (reply.code != 0) {
                Log::debug("重启设备-请求失败-" + reply.message);
                if (self->restartDeviceFinishHandler)
                    self->restartDeviceFinishHandler(false, reply.message, std::nullopt);
                return;
            }
            Log::debug("重启设备-请求成功");
            if (self->restartDeviceFinishHandler)
                self->restartDeviceFinishHandler(true, std::nullopt, std::nullopt);
        })
        .catchError([weak](const Error& error) {
            Log::debug("重启设备-请求报错-" + error.description());
            if (auto self = weak.lock(); self && self->restartDeviceFinishHandler)
                self->restartDeviceFinishHandler(false, std::nullopt, error);
        });
}
