#include "Module/ChooseDevice/ViewModel/ChooseMainDevicePageFlow.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Module/ChooseDevice/ViewModel/ChooseMainDevicePresenter.h"
#include "Platform/DispatchQueue.h"
#include "Resources/Localizable.h"

ChooseMainDevicePageFlow::ChooseMainDevicePageFlow(ChooseMainDevicePresenter& presenter,
                                                   std::shared_ptr<ChooseMainDeviceViewModel> model)
    : presenter_(&presenter), model_(std::move(model)) {}

void ChooseMainDevicePageFlow::start() {
    model_->currentDeviceInfo = currentDeviceInfo;
    bindActions();
    model_->loadData();
}

void ChooseMainDevicePageFlow::hideReloadLoading() {
    if (!model_->isShowReloadLoading)
        return;
    model_->isShowReloadLoading = false;
    std::weak_ptr<ChooseMainDevicePageFlow> weak = weak_from_this();
    DispatchQueue::main().asyncAfter(kHideLoadingDelay, [weak] {
        if (auto self = weak.lock(); self && self->presenter_)
            self->presenter_->hideLoading();
    });
}

void ChooseMainDevicePageFlow::bindActions() {
    std::weak_ptr<ChooseMainDevicePageFlow> weak = weak_from_this();
    model_->dataFinishHandler = [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->hideReloadLoading();
        if (self->presenter_)
            self->presenter_->reloadStrip(self->model_->totalCount());
    };
    model_->dataErrorHandler = [weak](const Error& error) {
        auto self = weak.lock();
        if (!self)
            return;
        self->hideReloadLoading();
        if (self->presenter_)
            self->presenter_->showError(error);
    };
    model_->userClickDeviceHandler = [weak](const std::shared_ptr<DeviceModel>& device) {
        auto self = weak.lock();
        if (!self || !device)
            return;
        StatisticsEvent::report(
            "click_device_change",
            {{"type_string", Morvith::AnyValue(device->deviceID)},
             {"state_string", Morvith::AnyValue(std::string(analyticsStatusWord(device->localStatus)))}});
        self->model_->currentDeviceInfo = device;
        self->model_->loadData();
        if (auto target = self->delegate.lock())
            target->didChooseDevice(device);
        DispatchQueue::main().asyncAfter(kPopDelay, [weak] {
            if (auto page = weak.lock(); page && page->presenter_)
                page->presenter_->pop();
        });
    };
}

void ChooseMainDevicePageFlow::reload() {
    model_->isShowReloadLoading = true;
    if (presenter_)
        presenter_->showLoading(Localizable::refreshing());
    model_->loadData();
}

void ChooseMainDevicePageFlow::goBack() {
    if (presenter_)
        presenter_->pop();
    StatisticsEvent::report("click_device_change_back");
}
