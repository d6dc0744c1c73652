#include "Module/DeviceManage/ViewModel/DeviceManagePageFlow.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Module/DeviceManage/ViewModel/DeviceManageListViewModel.h"
#include "Module/DeviceManage/ViewModel/DeviceManagePresenter.h"
#include "Platform/DispatchQueue.h"
#include "Resources/Localizable.h"

namespace {

void report(std::string_view id, const std::string& key, const std::string& value) {
    StatisticsEvent::report(id, {{StatisticParamKey(key), Morvith::AnyValue(value)}});
}

} // namespace

std::shared_ptr<DeviceManagePageFlow> DeviceManagePageFlow::make(DeviceManagePresenter& presenter,
                                                                 DeviceManageViewModel::Services services) {
    return std::make_shared<DeviceManagePageFlow>(presenter, std::move(services));
}

DeviceManagePageFlow::DeviceManagePageFlow(DeviceManagePresenter& presenter, DeviceManageViewModel::Services services)
    : presenter_(&presenter), services_(std::move(services)) {}

std::shared_ptr<DeviceManageViewModel> DeviceManagePageFlow::deviceManageViewModel() {
    if (!model_)
        model_ = DeviceManageViewModel::make(services_);
    return model_;
}

void DeviceManagePageFlow::start() {
    auto model = deviceManageViewModel();
    if (model->deviceManageListViewModel)
        model->deviceManageListViewModel->delegate = weak_from_this();
    refresh();
    bindViewModel();
    model->requestDeviceList();
}

void DeviceManagePageFlow::refresh() {
    if (presenter_ && model_ && model_->deviceManageListViewModel)
        presenter_->refreshViews(model_->deviceManageListViewModel);
}

void DeviceManagePageFlow::hideLoadingLater() {
    std::weak_ptr<DeviceManagePageFlow> weak = weak_from_this();
    DispatchQueue::main().asyncAfter(kHideLoadingDelay, [weak] {
        if (auto self = weak.lock(); self && self->presenter_)
            self->presenter_->hideLoading();
    });
}

void DeviceManagePageFlow::bindViewModel() {
    std::weak_ptr<DeviceManagePageFlow> weak = weak_from_this();
    model_->deviceListDataFinishHandler = [weak](const DataResponse<MyDeviceListResponse>& reply) {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto list = self->model_->deviceManageListViewModel) {
            list->delegate = weak;
            list->setListData(reply);
            self->refresh();
        }
        self->hideLoadingLater();
    };
    model_->deviceDetailDataFinishHandler = [weak](const std::shared_ptr<DeviceModel>& device) {
        auto self = weak.lock();
        if (!self)
            return;
        self->model_->userSelectDevice = device;
        if (self->presenter_)
            self->presenter_->updateLayout(true, device->isCurrent);
        self->refresh();
    };
    model_->dataErrorHandler = [weak](const Error& error) {
        auto self = weak.lock();
        if (!self)
            return;
        self->hideLoadingLater();
        if (self->presenter_)
            self->presenter_->showError(error);
    };
    model_->deleteDeviceFinishHandler = [weak] {
        if (auto self = weak.lock()) {
            self->model_->requestDeviceList();
            if (self->presenter_)
                self->presenter_->showSuccessToast(Localizable::DeviceManage::deviceDeleted());
        }
    };
    model_->editDeviceNameFinishHandler = [weak] {
        if (auto self = weak.lock()) {
            self->model_->requestDeviceList();
            if (self->presenter_)
                self->presenter_->showSuccessToast(Localizable::modifySuccess());
        }
    };
}

void DeviceManagePageFlow::selectDevice(const std::shared_ptr<DeviceModel>& device) {
    if (!device)
        return;
    auto model = deviceManageViewModel();
    model->getDeviceDetail(device);
    model->userSelectDevice = device;
    if (presenter_)
        presenter_->reloadListTable();
}

void DeviceManagePageFlow::editDeviceName() {
    auto model = deviceManageViewModel();
    const auto selected = model->userSelectDevice;
    if (!selected || !presenter_)
        return;
    const std::string deviceID = selected->deviceID;
    std::weak_ptr<DeviceManagePageFlow> weak = weak_from_this();
    const bool shown = presenter_->showEditPopup(
        selected->alias,
        [weak, deviceID](const std::string& text) {
            auto self = weak.lock();
            return self && self->confirmNewName(deviceID, text);
        },
        [] { report("click_modifying_device_name_cancel", "type_string", "MineDevice"); });
    if (!shown)
        return;
    report("click_device_detail_change_name", "state_string", stateText(model->userSelectDevice.get()));
}

bool DeviceManagePageFlow::confirmNewName(const std::string& deviceID, const std::string& text) {
    if (text.empty())
        return false;
    deviceManageViewModel()->requestEditDeviceName(deviceID, text);
    if (presenter_)
        presenter_->closeEditPopup();
    report("click_modifying_device_name_save", "type_string", "MineDevice");
    return true;
}

void DeviceManagePageFlow::deleteDevice(const std::shared_ptr<DeviceModel>& device) {
    auto model = deviceManageViewModel();
    if (!device)
        return;
    if (presenter_) {
        std::weak_ptr<DeviceManageViewModel> weakModel = model;
        const std::string deviceID = device->deviceID;
        (void)presenter_->showDeleteAlert([weakModel, deviceID](int button) {
            if (auto m = weakModel.lock(); m && button == 0)
                m->requestDeleteDeviceName(deviceID);
        });
    }
    report("click_device_detail_delete", "state_string", stateText(model->userSelectDevice.get()));
}

void DeviceManagePageFlow::showIntroduction() {
    deviceManageViewModel()->userSelectDevice.reset();
    if (presenter_)
        presenter_->updateLayout(false, false);
}

void DeviceManagePageFlow::reloadDeviceList() {
    if (presenter_)
        presenter_->showLoading(Localizable::refreshing());
    auto model = deviceManageViewModel();
    model->userSelectDevice.reset();
    model->requestDeviceList();
}

std::string DeviceManagePageFlow::stateText(const DeviceModel* device) {
    return device ? std::string(analyticsStatusWord(device->localStatus)) : std::string();
}
