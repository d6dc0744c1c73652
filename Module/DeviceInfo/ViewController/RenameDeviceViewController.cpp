#include "Module/DeviceInfo/ViewController/RenameDeviceViewController.h"

#include "Common/UI/Alerts.h"
#include "Common/UI/CommonMainButton.h"
#include "Module/DeviceInfo/View/RenameDeviceView.h"

#include <QLineEdit>

RenameDeviceViewController::RenameDeviceViewController(RenameDeviceViewModel::ModifyDevice modify)
    : renameDeviceView_(new RenameDeviceView(QString())),
      renameDeviceModel_(std::make_shared<RenameDeviceViewModel>(std::move(modify))) {
    fromPage = SpiltHomePageType::nowDevice;
}

RenameDeviceViewController::~RenameDeviceViewController() {
    // The view was never handed to the controller when it was not loaded.
    if (!isViewLoaded())
        delete renameDeviceView_;
}

void RenameDeviceViewController::loadView() {
    setView(renameDeviceView_);
}

void RenameDeviceViewController::setDeviceModel(std::shared_ptr<DeviceModel> device) {
    deviceModel_ = std::move(device);
    if (deviceModel_ && !deviceModel_->alias.empty())
        renameDeviceView_->setName(QString::fromStdString(deviceModel_->alias));
}

void RenameDeviceViewController::viewDidLoad() {
    SpiltHomeBaseViewController::viewDidLoad();
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    const auto page = [weak] { return std::dynamic_pointer_cast<RenameDeviceViewController>(weak.lock()); };
    renameDeviceView_->cancel = [page] {
        if (auto self = page())
            self->closePage();
    };
    renameDeviceView_->confirm = [page] {
        if (auto self = page())
            self->save();
    };
    renameDeviceModel_->editDeviceNameFinishHandler = [page] {
        auto self = page();
        if (!self)
            return;
        self->renameDeviceView_->confirmButton()->stopLoading();
        auto home = self->delegate();
        self->closePage();
        if (home)
            home->handleViewModelCallback(SpiltHomeViewModelCallbackType::reloadData);
    };
    renameDeviceModel_->dataErrorHandler = [page](const Error& error) {
        if (auto self = page()) {
            self->renameDeviceView_->confirmButton()->stopLoading();
            self->closePage();
        }
        showErrorAlert(std::nullopt, std::nullopt, std::nullopt, error, true);
    };
    renameDeviceView_->textInput()->setFocus();
}

void RenameDeviceViewController::viewDidDisappear() {
    // However the sheet goes away, its Return handling goes with it.
    renameDeviceView_->stopListen();
    SpiltHomeBaseViewController::viewDidDisappear();
}

void RenameDeviceViewController::save() {
    const std::string text = renameDeviceView_->textInput()->text().toStdString();
    if (text.empty() || !deviceModel_ || deviceModel_->deviceID.empty()) {
        renameDeviceView_->confirmButton()->stopLoading();
        return;
    }
    renameDeviceModel_->requestEditDeviceName(deviceModel_->deviceID, text);
}

void RenameDeviceViewController::closePage() {
    auto keep = shared_from_this();
    if (auto home = delegate())
        home->dismissPresentedPages({SpiltHomeEvent::sheetClosing, static_cast<Ruvane::ViewController*>(this)});
}
