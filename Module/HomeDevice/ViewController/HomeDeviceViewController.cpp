#include "Module/HomeDevice/ViewController/HomeDeviceViewController.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/Tools/MyToast.h"
#include "Module/ChooseDevice/ViewController/ChooseMainDeviceViewController.h"
#include "Module/HomeDevice/View/HomeDeviceApplicationView.h"
#include "Module/HomeDevice/View/HomeDeviceInfoView.h"
#include "Module/HomeDevice/View/HomeDeviceView.h"
#include "Resources/Localizable.h"

#include <QPointer>
#include <QVBoxLayout>

// The chooser holds its delegate weakly; this one lives with the page and forwards to it.
class HomeDeviceViewController::ChooserDelegate final : public ChooseDeviceDelegate {
public:
    explicit ChooserDelegate(HomeDeviceViewController* page) : page_(page) {}
    void didChooseDevice(const std::shared_ptr<DeviceModel>& device) override {
        if (page_)
            page_->didChooseDevice(device);
    }

private:
    QPointer<HomeDeviceViewController> page_;
};

namespace {

ToastLevel toastLevel(std::optional<HomeDeviceToastLevel> level) {
    switch (level.value_or(HomeDeviceToastLevel::noIcon)) {
    case HomeDeviceToastLevel::haveIconWithCorrect:
        return ToastLevel::haveIconWithCorrect;
    case HomeDeviceToastLevel::haveIconWithError:
        return ToastLevel::haveIconWithError;
    case HomeDeviceToastLevel::noIcon:
        break;
    }
    return ToastLevel::noIcon;
}

} // namespace

HomeDeviceViewController::HomeDeviceViewController(std::shared_ptr<HomeDeviceViewModel> model)
    : model_(std::move(model)), chooserDelegate_(std::make_shared<ChooserDelegate>(this)) {}

HomeDeviceViewController::~HomeDeviceViewController() = default;

void HomeDeviceViewController::loadView() {
    BaseViewController::loadView();
    view()->resize(1100, 704);
}

void HomeDeviceViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    homeDeviceView_ = new HomeDeviceView(view());
    auto* fill = new QVBoxLayout(view());
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(homeDeviceView_);
    homeDeviceView_->update(model_->currentDeviceModel);
    reloadApplications();
    addObserver();
}

void HomeDeviceViewController::viewWillAppear() {
    Log::debug("优化请求-首页device-viewWillAppear");
    model_->getDeviceList();
}

void HomeDeviceViewController::refreshFileTransferView() {
    if (!homeDeviceView_)
        return;
    homeDeviceView_->deviceInfo()->updateFileTransferSwitch();
    homeDeviceView_->deviceInfo()->addFileTransGuideView();
}

void HomeDeviceViewController::removeFileTransGuideView() {
    if (homeDeviceView_)
        homeDeviceView_->deviceInfo()->removeFileTransGuideView();
}

void HomeDeviceViewController::reloadData(const std::shared_ptr<DeviceModel>& device, const DevicesResponse& response) {
    Log::debug("优化请求-首页device-reloadData");
    model_->makeDeviceInfoViewModel(device);
    model_->updateCurrentDevice(response.currentDevice.value_or(nullptr), response.bindedDevices);
    if (model_->currentDeviceFinishHandler)
        model_->currentDeviceFinishHandler();
}

void HomeDeviceViewController::refreshDevice() {
    hideReloadLoading();
    if (model_->currentDeviceModel && homeDeviceView_)
        homeDeviceView_->update(model_->currentDeviceModel);
    updateApplicationListDevice();
}

void HomeDeviceViewController::reloadApplications() {
    if (!model_->applicationModel || !homeDeviceView_)
        return;
    homeDeviceView_->application()->viewModel = model_->applicationModel;
    homeDeviceView_->application()->reloadData();
}

void HomeDeviceViewController::hideReloadLoading() {
    if (!model_->isShowReloadLoading)
        return;
    model_->isShowReloadLoading = false;
    myToast().hideLoading();
}

void HomeDeviceViewController::toast(const std::string& text, std::optional<HomeDeviceToastLevel> level) {
    myToast().showToast(QString::fromStdString(text), std::nullopt, view(), true, toastLevel(level), 1, 80, false);
}

void HomeDeviceViewController::addObserver() {
    QPointer<HomeDeviceViewController> weak(this);
    auto& m = *model_;
    m.currentDeviceFinishHandler = [weak] {
        if (weak)
            weak->refreshDevice();
    };
    m.applicationFinishHandler = [weak] {
        if (weak)
            weak->reloadApplications();
    };
    m.editDeviceNameFinishHandler = [weak] {
        if (!weak)
            return;
        weak->toast(Localizable::modifySuccess(), HomeDeviceToastLevel::haveIconWithCorrect);
        Log::debug("编辑设备名称-成功");
        weak->model_->getDeviceList();
    };
    m.userClick = [weak](HomeDeviceUserAction action) {
        if (weak)
            weak->handleUserClick(action);
    };
    m.userClickInApp = [weak](HomeDeviceUserAction action, const std::shared_ptr<ApplicationItemModel>& app) {
        if (weak && action == HomeDeviceUserAction::closeConnectByOtherAndOpenApp)
            weak->showTakeOverAlert(app);
    };
    m.dataErrorHandler = [weak](const Error& error) {
        if (!weak)
            return;
        weak->hideReloadLoading();
        weak->myToast().showError(weak->view(), error);
    };
    m.applicationPinFinishHandler = [weak](bool isPin, bool success) {
        if (!weak || !success)
            return;
        weak->toast(isPin ? Localizable::Home::Device::appPinnedSuccess()
                          : Localizable::Home::Device::cancelAppPinnedSuccess(),
                    HomeDeviceToastLevel::haveIconWithCorrect);
    };
    auto showError = [weak](const Error& error) {
        if (weak)
            weak->myToast().showError(weak->view(), error);
    };
    m.applicationPinErrorHandler = showError;
    m.applicationEndErrorHandler = showError;
    m.applicationEndPopupHandler = [weak](const std::shared_ptr<ApplicationItemModel>& app) {
        if (!weak)
            return;
        weak->showCloseApplicationPopup(app);
        StatisticsEvent::report("click_home_close_app");
    };
    m.applicationEndFinishHandler = [weak](bool success, const std::string& name) {
        if (weak && success)
            weak->toast(Localizable::Home::Device::beClose() + name, HomeDeviceToastLevel::noIcon);
    };
    m.showToast = [weak](const std::string& text, std::optional<HomeDeviceToastLevel> level) {
        if (weak)
            weak->toast(text, level);
    };
    m.showConnectByOtherActionTips = [weak] {
        if (weak)
            weak->toast(Localizable::Home::Device::remoteingUnableOperate(), HomeDeviceToastLevel::haveIconWithError);
    };
    m.closeConnectByOtherFinishHandler = [weak](bool) {
        if (weak)
            weak->toast(Localizable::Home::Device::liftingRestrictions(), HomeDeviceToastLevel::noIcon);
    };
    m.homeConnectionIsSuccess = [weak] {
        if (!weak)
            return false;
        const auto host = weak->delegate.lock();
        return host && host->isSignalingConnected();
    };
    m.restartDeviceFinishHandler = [weak](bool success, std::optional<std::string> message,
                                          std::optional<Error> error) {
        if (!weak)
            return;
        if (success)
            weak->toast(Localizable::Home::Device::Restart::Device::success(),
                        HomeDeviceToastLevel::haveIconWithCorrect);
        else if (error)
            weak->myToast().showError(weak->view(), *error);
        else if (message && !message->empty())
            weak->toast(*message, HomeDeviceToastLevel::noIcon);
    };
}

void HomeDeviceViewController::didChooseDevice(const std::shared_ptr<DeviceModel>& device) {
    model_->makeDeviceInfoViewModel(device);
    if (model_->currentDeviceModel && homeDeviceView_)
        homeDeviceView_->update(model_->currentDeviceModel);
    updateApplicationListDevice();
    if (auto row = model_->applicationModel) {
        row->deviceInfo = device;
        row->updateApplications();
        reloadApplications();
        if (device)
            model_->getDeviceAppCache(device->deviceID);
    }
    if (auto host = delegate.lock())
        host->homeDeviceDidChoose(device);
}

void HomeDeviceViewController::handleUserClick(HomeDeviceUserAction action) {
    switch (action) {
    case HomeDeviceUserAction::chooseDevice:
        showChooseDevice();
        return;
    case HomeDeviceUserAction::allGame:
        showApplicationList();
        return;
    case HomeDeviceUserAction::gotoDestop:
        if (!model_->checkCanStartConnect()) {
            toast(Localizable::HomeView::Connect::noNetStartConnect(), HomeDeviceToastLevel::haveIconWithError);
            return;
        }
        if (model_->shownDevice() && !model_->focusControlWindow())
            model_->startControl(nullptr, false);
        return;
    case HomeDeviceUserAction::refresh:
        model_->isShowReloadLoading = true;
        myToast().showLoading(view(), QString::fromStdString(Localizable::refreshing()), 90);
        if (auto host = delegate.lock())
            host->homeDeviceDidRequestRefresh();
        return;
    case HomeDeviceUserAction::deviceDetail:
        showDeviceDetail();
        return;
    case HomeDeviceUserAction::restartDevice:
        showRestartAlert();
        return;
    case HomeDeviceUserAction::deviceEdit:
        showEditDeviceName();
        return;
    case HomeDeviceUserAction::hasConnectByOtherAction:
        toast(Localizable::Home::Device::remoteingUnableOperate(), HomeDeviceToastLevel::haveIconWithError);
        return;
    case HomeDeviceUserAction::showControlWindow:
        (void)model_->focusControlWindow();
        return;
    case HomeDeviceUserAction::closeConnectByOther:
        showTakeOverAlert(nullptr);
        return;
    case HomeDeviceUserAction::fileTransfer:
        model_->openFileTransfer();
        return;
    default:
        return;
    }
}
