#include "Module/Home/ViewModel/ComputerCellModel.h"

#include "Common/Common/ProgramContext.h"
#include "Common/Common/ShellWindow.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Module/Home/ViewModel/ComputerCardDelegate.h"
#include "Module/Home/ViewModel/HomeListPresenter.h"
#include "Module/Home/ViewModel/HomeListViewModel.h"
#include "Platform/DispatchQueue.h"

#include <cmath>
#include <cstdio>

ComputerCellModel::Services ComputerCellModel::programServices() {
    Services s;
    s.controlWindows = [] {
        auto program = ProgramContext::current();
        return program ? program->controlWindowControllers()
                       : std::vector<std::shared_ptr<ControlWindowControllerRef>>{};
    };
    s.joinRoom = [](const std::string& id) {
        return makeAPIRequest<DataResponse<JoinRoomResponse>>(API::joinRoom(id, false));
    };
    s.joinShareRoom = [](const std::string& id) {
        return makeAPIRequest<DataResponse<JoinRoomResponse>>(API::joinShareRoomByShareID(id));
    };
    s.dataEvent = [](std::string_view id, const std::vector<StatisticsParam>& params,
                     const std::optional<StatisticsErrorInfo>& error) { DataEvent(id, params, error); };
    return s;
}

std::shared_ptr<ComputerCellModel> ComputerCellModel::make(const DeviceModel& device, Services services) {
    auto model = std::make_shared<ComputerCellModel>(std::move(services));
    model->setup(device);
    return model;
}

ComputerCellModel::ComputerCellModel(Services services) : services_(std::move(services)) {}

void ComputerCellModel::setup(const DeviceModel& device) {
    deviceId = device.deviceID;
    alias = std::optional<std::string>(device.alias);
    status = device.status.wrappedValue;
    isOtherDevice = false;

    if (services_.controlWindows) {
        for (const auto& window : services_.controlWindows()) {
            if (!window || !window->hasConnectManager() || window->deviceId() != deviceId)
                continue;
            isConnecting = true;
            windowController = window;
            std::weak_ptr<ComputerCellModel> weak = weak_from_this();
            window->addConnectingObserver([weak](bool connecting) {
                if (auto self = weak.lock())
                    self->isConnecting = connecting;
            });
            break;
        }
    }

    std::weak_ptr<ComputerCellModel> weak = weak_from_this();
    clickMoreInfoButton = [weak](Ruvane::MacButton* button) {
        auto self = weak.lock();
        if (!self || !self->indexPath)
            return;
        if (auto cardDelegate = self->delegate.lock())
            cardDelegate->didClickMoreButton(button, *self->indexPath);
    };
    clickConnectButton = [weak] {
        if (auto self = weak.lock())
            self->connectButtonClicked();
    };
}

std::string ComputerCellModel::displayName() const {
    if (isOtherDevice)
        return sharedDeviceName.value_or(std::string());
    return alias.value().value_or(std::string());
}

long long ComputerCellModel::connectingSeconds(double now) const {
    auto window = windowController.lock();
    const double start = window ? window->connectStartTime() : 0;
    if (start == 0)
        return 0;
    return static_cast<long long>(std::trunc(now - start));
}

std::string ComputerCellModel::connectingTimeText(long long seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
    return text;
}

void ComputerCellModel::connectButtonClicked() {
    if (isConnecting.value()) {
        if (auto window = windowController.lock())
            window->close();
        return;
    }
    auto list = listModel.lock();
    auto page = list ? list->containerController.lock() : nullptr;
    if (!page)
        return;
    page->showLoading();
    std::weak_ptr<ComputerCellModel> weak = weak_from_this();
    std::weak_ptr<HomeListPresenter> weakPage = page;
    DispatchQueue::main().asyncAfter(kConnectDelay, [weak, weakPage] {
        // A page closed during the delay wants no join any more.
        if (auto self = weak.lock(); self && !weakPage.expired())
            self->connect(weakPage);
    });
}

void ComputerCellModel::connect(const std::weak_ptr<HomeListPresenter>& page) {
    struct Flow {
        std::string key, start, success, fail, id;
        std::function<Promise<DataResponse<JoinRoomResponse>>(const std::string&)> join;
    };
    Flow flow;
    if (sharedId)
        flow = {"share_id", "connect_other_device", "connect_other_device_success", "connect_other_device_fail",
                *sharedId,  services_.joinShareRoom};
    else if (deviceId)
        flow = {"device_id", "connect_self_device", "connect_self_device_success", "connect_self_device_fail",
                *deviceId,   services_.joinRoom};
    else
        return;
    const std::vector<StatisticsParam> params{{StatisticParamKey(flow.key), Morvith::AnyValue(flow.id)}};
    const auto event = services_.dataEvent;
    if (event)
        event(flow.start, params, std::nullopt);
    if (!flow.join)
        return;
    std::weak_ptr<ComputerCellModel> weak = weak_from_this();
    (void)flow.join(flow.id)
        .done([weak, page, event, params, success = flow.success](const DataResponse<JoinRoomResponse>& reply) {
            if (event)
                event(success, params, std::nullopt);
            if (auto self = weak.lock())
                self->roomInfo = reply.data;
            if (auto shown = page.lock())
                shown->hideLoading();
        })
        .catchError([page, event, params, fail = flow.fail](const Error& error) {
            auto shown = page.lock();
            if (shown)
                shown->hideLoading();
            if (event)
                event(fail, params, StatisticsEvent::errorInfo(error));
            if (shown)
                shown->showError(error);
        });
}
