#include "Module/Home/ViewModel/HomeListViewModel.h"

#include "Common/Common/ShellWindow.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Module/Home/ViewModel/HomeListPresenter.h"
#include "Resources/Localizable.h"

namespace {

// The removal events name the device by its id, else by its share id.
std::vector<StatisticsParam> deviceParam(const ComputerCellModel& model) {
    if (model.deviceId)
        return {{"device_id", Morvith::AnyValue(*model.deviceId)}};
    if (model.sharedId)
        return {{"share_id", Morvith::AnyValue(*model.sharedId)}};
    return {{"device_id", Morvith::AnyValue(std::string("unknown"))}};
}

std::string replacingAll(std::string text, const std::string& what, const std::string& with) {
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
    return text;
}

} // namespace

HomeListViewModel::Services HomeListViewModel::programServices() {
    Services s;
    s.deviceList = [] { return makeAPIRequest<DataResponse<DevicesResponse>>(API::getDeviceList()); };
    s.deviceUnbind = [](const std::string& id) { return makeAPIRequest<BaseResponse>(API::deviceUnbind(id)); };
    s.shareDeviceUnbind = [](const std::string& id) {
        return makeAPIRequest<BaseResponse>(API::shareDeviceUnbind(id));
    };
    s.modifyDevice = [](const std::string& id, const std::string& alias) {
        return makeAPIRequest<DataResponse<DeviceModel>>(API::modifyDevice(id, alias));
    };
    s.logError = [](const std::string& line, const char* function) { Log::error(line, function, __FILE__, __LINE__); };
    s.cell = ComputerCellModel::programServices();
    return s;
}

HomeListViewModel::HomeListViewModel(Services services) : services_(std::move(services)) {}

void HomeListViewModel::event(std::string_view id, const std::vector<StatisticsParam>& params,
                              const std::optional<Error>& error) const {
    if (services_.cell.dataEvent)
        services_.cell.dataEvent(id, params, error ? StatisticsEvent::errorInfo(error) : std::nullopt);
}

void HomeListViewModel::reloadDeviceList() {
    if (!services_.deviceList)
        return;
    std::weak_ptr<HomeListViewModel> weak = weak_from_this();
    (void)services_.deviceList()
        .done([weak](const DataResponse<DevicesResponse>& reply) {
            auto self = weak.lock();
            if (!self)
                return;
            if (reply.data.currentDevice && *reply.data.currentDevice)
                self->currentDevice = ComputerCellModel::make(**reply.data.currentDevice, self->services_.cell);
            self->cellModels.clear();
            for (const auto& device : reply.data.bindedDevices)
                if (device)
                    self->cellModels.push_back(ComputerCellModel::make(*device, self->services_.cell));
            if (self->dataFinishHandler)
                self->dataFinishHandler();
        })
        .catchError([weak](const Error& error) {
            auto self = weak.lock();
            if (self && self->errorHandler)
                self->errorHandler(error);
        });
}

std::shared_ptr<ComputerCellModel> HomeListViewModel::modelForItem(int item) {
    if (item < 0 || item >= numberOfItems())
        return nullptr;
    const auto& model = cellModels[static_cast<size_t>(item)];
    model->listModel = weak_from_this();
    model->delegate = computerCardDelegate;
    model->indexPath = item;
    return model;
}

void HomeListViewModel::deleteDevice(int index) {
    if (index < 0 || index >= numberOfItems())
        return;
    auto model = cellModels[static_cast<size_t>(index)];
    const auto params = deviceParam(*model);
    event("delete_device", params);
    auto page = containerController.lock();
    if (!page)
        return;
    namespace L = Localizable;
    const std::string title = replacingAll(L::Alert::DeleteComputer::title(), "{}", model->displayName());
    std::weak_ptr<HomeListViewModel> weak = weak_from_this();
    (void)page->presentRemoval(
        title, L::Alert::DeleteComputer::subtitle(),
        [weak, params] {
            if (auto self = weak.lock())
                self->event("delete_device_cancel", params);
        },
        [weak, model, params] {
            if (auto self = weak.lock())
                self->removeConfirmed(model, params);
        });
}

void HomeListViewModel::removeConfirmed(const std::shared_ptr<ComputerCellModel>& model,
                                        const std::vector<StatisticsParam>& params) {
    const bool byDevice = model->deviceId.has_value();
    std::optional<std::string> id = byDevice ? model->deviceId : model->sharedId;
    const auto& request = byDevice ? services_.deviceUnbind : services_.shareDeviceUnbind;
    if (!id || !request)
        return;
    std::weak_ptr<HomeListViewModel> weak = weak_from_this();
    (void)request(*id)
        .done([weak, model, params, byDevice, id = *id](const BaseResponse&) {
            auto self = weak.lock();
            if (!self)
                return;
            self->event("delete_device_success", params);
            // By model, not by index: a reload while the request ran may have moved or dropped it.
            std::erase(self->cellModels, model);
            self->closeControlWindow(byDevice, id);
            if (self->deleteFinishHandler)
                self->deleteFinishHandler();
        })
        .catchError([weak, params](const Error& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->event("delete_device_fail", params, error);
            if (self->services_.logError)
                self->services_.logError("删除设备失败:" + error.description(), "deleteDevice(index:)");
            if (self->deleteErrorHandler)
                self->deleteErrorHandler(error);
        });
}

void HomeListViewModel::closeControlWindow(bool byDevice, const std::string& id) const {
    if (!services_.cell.controlWindows)
        return;
    for (const auto& window : services_.cell.controlWindows()) {
        if (!window || !window->hasConnectManager())
            continue;
        if ((byDevice ? window->deviceId() : window->sharedId()) == id) {
            window->close();
            return;
        }
    }
}

void HomeListViewModel::editComputerName(int index, bool isLocal) {
    std::shared_ptr<ComputerCellModel> model;
    if (isLocal)
        model = currentDevice;
    else if (index >= 0 && index < numberOfItems())
        model = cellModels[static_cast<size_t>(index)];
    if (!model || !model->deviceId)
        return;
    const std::vector<StatisticsParam> params{{"device_id", Morvith::AnyValue(*model->deviceId)}};
    event("rename_device", params);
    auto page = containerController.lock();
    if (!page)
        return;
    std::weak_ptr<HomeListViewModel> weak = weak_from_this();
    (void)page->presentRename(
        model->alias.value().value_or(std::string()),
        [weak, params] {
            if (auto self = weak.lock())
                self->event("rename_device_cancel", params);
        },
        [weak, model, params](const std::string& text) {
            if (auto self = weak.lock())
                self->renameConfirmed(model, text, params);
        });
}

void HomeListViewModel::renameConfirmed(const std::shared_ptr<ComputerCellModel>& model, const std::string& text,
                                        const std::vector<StatisticsParam>& params) {
    if (text.empty()) {
        event("rename_device_cancel", params);
        return;
    }
    if (!services_.modifyDevice)
        return;
    std::weak_ptr<HomeListViewModel> weak = weak_from_this();
    (void)services_.modifyDevice(*model->deviceId, text)
        .done([weak, model, params](const DataResponse<DeviceModel>& reply) {
            auto self = weak.lock();
            if (!self)
                return;
            self->event("rename_device_success", params);
            model->alias = std::optional<std::string>(reply.data.alias);
        })
        .catchError([weak, params](const Error& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->event("rename_device_fail", params, error);
            if (self->editNameErrorHandler)
                self->editNameErrorHandler(error);
            if (self->services_.logError)
                self->services_.logError("编辑设备名称失败:" + error.description(), "editComputerName(index:isLocal:)");
        });
}
