#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupContentViewController.h"
#include "Common/Popup/CommonPopupInput.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/Alerts.h"
#include "Module/ApplicationList/ViewController/ApplicationListViewController.h"
#include "Module/ChooseDevice/ViewController/ChooseMainDeviceViewController.h"
#include "Module/Home/View/MyConputer/EditMyComputerNameView.h"
#include "Module/Home/ViewController/ComputerDetailsViewController.h"
#include "Module/HomeDevice/View/HomeDeviceGradientView.h"
#include "Module/HomeDevice/ViewController/HomeDeviceViewController.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewKit.h"
#include "Module/UIStyleSheet/Handy.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacNavigationController.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <utility>

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The window alerts attach to: the key window, else the page's own while it shows.
QWidget* alertWindow(QWidget* page) {
    QWidget* window = QApplication::activeWindow();
    if (!window && page && page->window() && page->window()->isVisible())
        window = page->window();
    return window;
}

} // namespace

Ruvane::MacNavigationController* HomeDeviceViewController::popupStack() {
    auto* top = Handy::topViewController();
    return top ? top->macNavigationController() : nullptr;
}

bool HomeDeviceViewController::showPopup(std::shared_ptr<CommonPopup>& slot, std::shared_ptr<CommonPopupInput> input) {
    auto* stack = popupStack();
    if (!stack)
        return false;
    input->background = homeDeviceColor("color-device-manage-popup-bg");
    slot = std::make_shared<CommonPopup>(std::move(input));
    QPointer<HomeDeviceViewController> weak(this);
    auto* field = &slot;
    slot->dismissFinishCallBack = CommonPopup::releaseWhenDismissed(
        slot, [weak, field]() -> std::shared_ptr<CommonPopup>* { return weak ? field : nullptr; });
    slot->show(*stack);
    return true;
}

void HomeDeviceViewController::closePopup(std::shared_ptr<CommonPopup>& slot) {
    if (!slot)
        return;
    auto popup = slot;
    popup->input.reset();
    if (const auto& content = popup->containerViewVC()) {
        if (auto* presenting = content->presentingViewController())
            presenting->dismissViewController(content.get());
        content->input.reset();
    }
}

void HomeDeviceViewController::showChooseDevice() {
    auto chooser = std::make_shared<ChooseMainDeviceViewController>();
    chooseDeviceViewController_ = chooser;
    chooser->delegate = chooserDelegate_;
    chooser->currentDeviceInfo = model_->shownDevice();
    if (auto* stack = macNavigationController()) {
        chooser->setMacNavigationController(stack);
        stack->pushViewController(chooser, false);
    }
    StatisticsEvent::report("click_home_device_change",
                            {{"count_num", model_->currentDeviceModel ? model_->currentDeviceModel->totalDevice : 0},
                             {"state_string", stateWord()}});
}

void HomeDeviceViewController::showApplicationList() {
    StatisticsEvent::report("click_home_all_app", {{"state_string", stateWord()}});
    if (const auto earlier = std::exchange(applicationListViewController_, nullptr))
        earlier->removeFromCard();
    auto page =
        std::make_shared<ApplicationListViewController>(ApplicationListViewModel::make(applicationListServices));
    page->applicationListViewModel()->currentDeviceModel = model_->currentDeviceModel;
    page->applicationListViewModel()->fetchApplicationList(false);
    HomeDeviceViewKit::shared().hasApplicationList = true;
    addChildViewController(page);
    page->placeOver(view());
    applicationListViewController_ = page;
}

void HomeDeviceViewController::updateApplicationListDevice() {
    if (!applicationListViewController_ || !model_->currentDeviceModel)
        return;
    // Every update, also of the same device: the device's applications may have changed with it.
    auto& list = *applicationListViewController_->applicationListViewModel();
    list.currentDeviceModel = model_->currentDeviceModel;
    list.fetchApplicationList(false);
}

void HomeDeviceViewController::showDeviceDetail() {
    const auto device = model_->shownDevice();
    if (!device || !popupStack())
        return;
    auto details = std::make_shared<ComputerDetailsViewController>(device->deviceID);
    auto input = std::make_shared<CommonPopupInput>();
    input->customViewController = details;
    input->customView = details->view();
    if (showPopup(detailPopup_, input))
        StatisticsEvent::report("click_home_detail", {{"state_string", stateWord()}});
}

void HomeDeviceViewController::showEditDeviceName() {
    const auto device = model_->shownDevice();
    if (!device || !popupStack())
        return;
    auto* editView = new EditMyComputerNameView(text(device->alias));
    auto input = std::make_shared<CommonPopupInput>();
    input->customView = editView;
    QPointer<EditMyComputerNameView> field(editView);
    QPointer<HomeDeviceViewController> weak(this);
    const std::string deviceID = device->deviceID;
    editView->confirm = [weak, field, deviceID] {
        if (!weak || !field)
            return;
        const std::string alias = field->textInput()->text().toStdString();
        if (alias.empty())
            return;
        weak->model_->requestEditDeviceName(deviceID, alias);
        StatisticsEvent::report("click_modifying_device_name_save", {{"type_string", "home"}});
        closePopup(weak->editPopup_);
    };
    editView->cancel = [] { StatisticsEvent::report("click_modifying_device_name_cancel", {{"type_string", "home"}}); };
    if (!showPopup(editPopup_, input))
        return;
    editPopup_->viewDidAppearCallBack = [field] {
        if (field)
            field->focusTextInput();
    };
    StatisticsEvent::report("click_home_modifying", {{"state_string", stateWord()}});
}

void HomeDeviceViewController::showCloseApplicationPopup(const std::shared_ptr<ApplicationItemModel>& application) {
    auto input = std::make_shared<CommonPopupInput>();
    input->type = CommonPopupType::useDialog;
    input->title = text(Localizable::Home::Device::closeApplication());
    input->subTitle = text(Localizable::Home::Device::dataLossTips());
    auto cancel = std::make_shared<CommonPopupInputAction>();
    cancel->actionType = CommonPopupInputActionType::cancel;
    cancel->actionTitle = text(Localizable::Alert::no());
    auto confirm = std::make_shared<CommonPopupInputAction>();
    confirm->actionType = CommonPopupInputActionType::confrim;
    confirm->actionTitle = text(Localizable::confirm());
    QPointer<HomeDeviceViewController> weak(this);
    confirm->action = [weak, application] {
        if (!weak)
            return;
        closePopup(weak->closePopup_);
        weak->model_->endApplication(application);
        StatisticsEvent::report("click_home_close_app_confirm");
    };
    cancel->action = [weak] {
        if (!weak)
            return;
        closePopup(weak->closePopup_);
        StatisticsEvent::report("click_home_close_app_cancel");
    };
    input->actionList = std::vector<std::shared_ptr<CommonPopupInputAction>>{cancel, confirm};
    (void)showPopup(closePopup_, input);
}

void HomeDeviceViewController::showTakeOverAlert(const std::shared_ptr<ApplicationItemModel>& application) {
    if (!model_->checkCanStartConnect()) {
        toast(Localizable::HomeView::Connect::noNetStartConnect(), HomeDeviceToastLevel::haveIconWithError);
        return;
    }
    QWidget* window = alertWindow(view());
    if (!window)
        return;
    QPointer<HomeDeviceViewController> weak(this);
    (void)::showTakeOverAlert(window, application != nullptr, [weak, application] {
        if (weak)
            weak->model_->startControl(application, true);
    });
}

void HomeDeviceViewController::showRestartAlert() {
    const auto device = model_->shownDevice();
    QWidget* window = alertWindow(view());
    if (!device || !window)
        return;
    const bool busy = device->localStatus == DeviceLocalStatus::hasConnectByLocal ||
                      device->localStatus == DeviceLocalStatus::hasConnectByOther;
    QPointer<HomeDeviceViewController> weak(this);
    (void)showAlert(window,
                    text(busy ? Localizable::Home::Device::Restart::Device::Dialog::title()
                              : Localizable::Home::Device::Restart::Device::Dialog::Online::title()),
                    text(busy ? Localizable::Home::Device::Restart::Device::Dialog::message()
                              : Localizable::Home::Device::Restart::Device::Dialog::Online::message()),
                    assetImage(QStringLiteral("icon_alert_warning")),
                    {text(Localizable::confirm()), text(Localizable::Alert::no())}, [weak](int button) {
                        if (weak && button == 0)
                            weak->model_->restartDevice();
                    });
}
