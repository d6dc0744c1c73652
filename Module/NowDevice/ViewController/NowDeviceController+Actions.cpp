#include "Common/Common/ProgramContext.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/UI/Alerts.h"
#include "Module/AddApp/ViewController/AddAppViewController.h"
#include "Module/DeviceInfo/ViewController/RenameDeviceViewController.h"
#include "Module/ManageApp/ViewController/ManageAppViewController.h"
#include "Module/NowDevice/ViewController/NowDeviceController.h"
#include "Module/SpiltHome/ViewController/SpiltHomeSheetAnimator.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Platform/Workspace.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"

#include <QApplication>
#include <QMessageBox>
#include <QScrollArea>
#include <QUrl>

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

QPixmap warningIcon() {
    return assetImage(QStringLiteral("icon_alert_warning"));
}

void openHelpArticle() {
    const auto address = NowDeviceController::wakeOnLanHelpURL();
    auto program = ProgramContext::current();
    auto workspace = program ? program->workspace() : nullptr;
    if (address && workspace)
        workspace->openURL(*address);
}

const char* caseName(WakeOnLanResultType type) {
    switch (type) {
    case WakeOnLanResultType::success:
        return "success";
    case WakeOnLanResultType::normalError:
        return "normalError";
    case WakeOnLanResultType::noDeviceError:
        return "noDeviceError";
    }
    return "";
}

} // namespace

std::optional<std::string> NowDeviceController::wakeOnLanHelpURL() {
    const std::string address = NowDeviceWakeOnLanFailCell::tutorialAddress();
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != "https" || url.host().isEmpty())
        return std::nullopt;
    return address;
}

bool NowDeviceController::connectivityPasses() const {
    const auto home = delegate();
    const auto state = home ? home->homeConnectionState() : std::nullopt;
    return viewModel_->checkCanStartConnect(state.value_or(SpiltHomeConnectionState::normal));
}

QWidget* NowDeviceController::pageWindow() {
    if (isViewLoaded() && view()->window() && view()->window()->isVisible())
        return view()->window();
    return QApplication::activeWindow();
}

QMessageBox* NowDeviceController::tagged(QMessageBox* alert, long tag) {
    if (alert)
        currentPopup().append({SpiltHomePopupRegistry::Kind::alert, tag, QPointer<QMessageBox>(alert)});
    return alert;
}

void NowDeviceController::joinRoom() {
    Log::debug("NowDevice - joinRoom");
    const auto& device = viewModel_->currentDevice;
    if (device && device->localStatus == DeviceLocalStatus::hasConnectByOther) {
        showTakeOverAlert(nullptr, true);
        return;
    }
    if (delegate() && connectivityPasses()) {
        if (!device || viewModel_->focusControlWindow())
            return;
        viewModel_->openControlWindow(nullptr, false);
        return;
    }
    showErrorAlert(text(Localizable::HomeView::Connect::Alert::NoNetStartConnect::title()),
                   text(Localizable::Common::Error::Alert::message()), std::nullopt, std::nullopt, false);
}

void NowDeviceController::showControlledWindow() {
    Log::debug("NowDevice - showControlledWindow");
    (void)viewModel_->focusControlWindow();
}

void NowDeviceController::showFileTransferWindow() {
    Log::debug("NowDevice - showFiletransferWindow");
    if (delegate() && !connectivityPasses()) {
        showErrorAlert(text(Localizable::FileTrans::Connect::Alert::NoNetStartConnect::title()),
                       text(Localizable::Common::Error::Alert::message()), std::nullopt, std::nullopt, false);
        return;
    }
    const auto& device = viewModel_->currentDevice;
    if (device && device->localStatus == DeviceLocalStatus::hasConnectByOther) {
        showTakeOverAlert(nullptr, false);
        return;
    }
    viewModel_->presentFileTransferWindow();
}

void NowDeviceController::showTakeOverAlert(const std::shared_ptr<ApplicationItemModel>& app, bool isControl) {
    if (!delegate())
        return;
    if (!connectivityPasses()) {
        showErrorAlert(std::nullopt, text(Localizable::HomeView::Connect::noNetStartConnect()), std::nullopt,
                       std::nullopt, true);
        return;
    }
    namespace Texts = Localizable::Home::Device;
    const std::string title = !isControl || !app ? Texts::takeOverCurrentRemoteController() : Texts::openApplication();
    const std::string message =
        isControl ? Texts::InterruptConnectTips::control() : Texts::InterruptConnectTips::fileTransfer();
    const std::string confirm =
        isControl && app ? Texts::takeOverAndOpenApplication() : Texts::confirmTakeOverRemoteController();
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return;
    const auto weakPage = weakAs<NowDeviceController>();
    tagged(showAlert(window, text(title), text(message), warningIcon(), {text(confirm), text(Localizable::Alert::no())},
                     [weakPage, app, isControl](int button) {
                         auto self = weakPage.lock();
                         if (!self)
                             return;
                         if (button == 0) {
                             if (isControl)
                                 self->viewModel_->openControlWindow(app, true);
                             else
                                 self->viewModel_->openFileTransferWindow(true);
                         }
                         self->dismissPopup(closeConnectByOtherTag);
                     }),
           closeConnectByOtherTag);
}

void NowDeviceController::wakeOnLanCurrentDevice() {
    viewModel_->wakeOnLanCurrentDevice();
}

void NowDeviceController::disconnectControlled(const std::string& client) {
    Log::debug("NowDevice - disconnectControlled - " + client);
    viewModel_->disconnectOne(client);
}

void NowDeviceController::disconnectAllControlled() {
    Log::debug("NowDevice - disconnectAllControlled");
    viewModel_->disconnectAll();
}

void NowDeviceController::quickLaunch(const LaunchAppInfo& info) {
    Log::debug("NowDevice - quickLaunch");
    if (info.info.dapp_id() == "localPlusModel") {
        showPinedAppManagePage();
        return;
    }
    Log::debug("NowDevice - quickLaunch - 222");
    auto app = std::make_shared<ApplicationItemModel>();
    app->dappId = info.info.dapp_id();
    app->name = info.info.name();
    app->targetPath = info.info.target_path();
    const auto& device = viewModel_->currentDevice;
    if (device && device->localStatus == DeviceLocalStatus::hasConnectByOther) {
        showTakeOverAlert(app, true);
        return;
    }
    if (delegate() && connectivityPasses()) {
        viewModel_->launchApp(app);
        return;
    }
    showErrorAlert(std::nullopt, text(Localizable::HomeView::Connect::noNetStartConnect()), std::nullopt, std::nullopt,
                   true);
}

void NowDeviceController::showAddAppAlert() {
    Log::debug("NowDevice - showAddAppAlert");
    showPinedAppManagePage();
}

void NowDeviceController::showPinedAppManagePage() {
    if (KeyValueStorageManager::shared().showGuideForFirstPinApp.get()) {
        presentAddAppPage();
        return;
    }
    Log::debug("埋点-newUIAddAppNotice-首次使用须知弹窗显示");
    StatisticsEvent::report("$AppViewScreen", {{"$title", "newUI_add_app_notice"}});
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return;
    const auto weakPage = weakAs<NowDeviceController>();
    (void)showAlert(window, text(Localizable::Device::App::Management::Append::guidetitle()),
                    text(Localizable::Device::App::Management::Append::guideNotice()), warningIcon(),
                    {text(Localizable::confirm()), text(Localizable::Alert::no())}, [weakPage](int button) {
                        auto self = weakPage.lock();
                        if (!self || button != 0)
                            return;
                        Log::debug("埋点-clickAddAppNoticeNewUI-用户确认首次使用须知");
                        StatisticsEvent::report("click_add_app_notice_newUI");
                        self->presentAddAppPage();
                        KeyValueStorageManager::shared().showGuideForFirstPinApp.set(true);
                    });
}

std::function<void()> NowDeviceController::reloadClosure() {
    const auto weakPage = weakAs<NowDeviceController>();
    return [weakPage] {
        auto self = weakPage.lock();
        const auto& device = SpiltHomeDeviceData::shared().currentSelectDevice();
        if (!self || !device)
            return;
        self->scrollView_->show();
        self->viewModel_->reloadDevice(device);
    };
}

void NowDeviceController::presentSheet(const std::shared_ptr<SpiltHomeBaseViewController>& sheet, long tag) {
    currentPopup().append(
        {SpiltHomePopupRegistry::Kind::viewController, tag, std::weak_ptr<Ruvane::ViewController>(sheet)});
    auto home = delegate();
    if (!home)
        return;
    sheet->setSpiltHomeBaseVCDelegate(home);
    const QSize size = tag == renameDeviceTag ? RenameDeviceViewController::kSize
                       : tag == manageAppTag  ? ManageAppViewController::kSize
                                              : AddAppViewController::kSize;
    const int minimumHeight = tag == renameDeviceTag ? 0
                              : tag == manageAppTag  ? ManageAppViewController::kMinimumHeight
                                                     : AddAppViewController::kMinimumHeight;
    home->presentingController().present(sheet, std::make_shared<SpiltHomeSheetAnimator>(size, minimumHeight));
}

void NowDeviceController::presentAddAppPage() {
    const auto& device = viewModel_->currentDevice;
    if (!device)
        return;
    auto page = std::make_shared<AddAppViewController>(device);
    page->fromPage = SpiltHomePageType::nowDevice;
    page->hadUpdateAppCallBack = reloadClosure();
    presentSheet(page, appendAppTag);
}

void NowDeviceController::showAppManagePage(const std::vector<std::shared_ptr<ApplicationItemModel>>& apps) {
    const auto& device = viewModel_->currentDevice;
    if (apps.empty() || !device)
        return;
    auto page = std::make_shared<ManageAppViewController>(device, apps);
    page->fromPage = SpiltHomePageType::nowDevice;
    page->hadUpdateAppCallBack = reloadClosure();
    presentSheet(page, manageAppTag);
}

void NowDeviceController::closeWakeOnLanFail() {
    viewModel_->closeWakeOnLanFail();
}

void NowDeviceController::restartDevice() {
    Log::debug("NowDevice - restartDevice");
    const auto& device = viewModel_->currentDevice;
    if (!device)
        return;
    showRestartAlert(device->localStatus == DeviceLocalStatus::hasConnectByLocal ||
                     device->localStatus == DeviceLocalStatus::hasConnectByOther);
}

void NowDeviceController::showRestartAlert(bool isControlled) {
    namespace Dialog = Localizable::Home::Device::Restart::Device::Dialog;
    QWidget* window = isControlled ? QApplication::activeWindow() : pageWindow();
    if (!window)
        return;
    const auto weakPage = weakAs<NowDeviceController>();
    tagged(showAlert(window, text(isControlled ? Dialog::title() : Dialog::Online::title()),
                     text(isControlled ? Dialog::message() : Dialog::Online::message()), warningIcon(),
                     {text(Localizable::confirm()), text(Localizable::Alert::no())},
                     [weakPage](int button) {
                         auto self = weakPage.lock();
                         if (!self)
                             return;
                         if (button == 0)
                             self->viewModel_->rebootDeviceAction();
                         self->dismissPopup(restartDeviceTag);
                     }),
           restartDeviceTag);
}

void NowDeviceController::renameDevice() {
    Log::debug("NowDevice - renameDevice");
    const auto& device = viewModel_->currentDevice;
    if (!device)
        return;
    auto page = std::make_shared<RenameDeviceViewController>();
    page->fromPage = SpiltHomePageType::nowDevice;
    page->setDeviceModel(device);
    presentSheet(page, renameDeviceTag);
}

void NowDeviceController::removeDevice() {
    Log::debug("NowDevice - removeDevice");
    const auto device = viewModel_->currentDevice;
    if (!device)
        return;
    if (QWidget* window = pageWindow()) {
        const auto weakPage = weakAs<NowDeviceController>();
        const std::string deviceID = device->deviceID;
        tagged(showAlert(window, text(Localizable::DeviceManage::deleteDevice()),
                         text(Localizable::Alert::DeleteComputer::subtitle()), warningIcon(),
                         {text(Localizable::confirm()), text(Localizable::Alert::no())},
                         [weakPage, deviceID](int button) {
                             auto self = weakPage.lock();
                             if (!self)
                                 return;
                             if (button == 0)
                                 self->viewModel_->requestDeleteDevice(deviceID);
                             self->dismissPopup(deleteDeviceTag);
                         }),
               deleteDeviceTag);
    }
    // Reported when the question is put, whatever the answer.
    StatisticsEvent::report("click_device_detail_delete",
                            {{"state_string", std::string(analyticsStatusWord(device->localStatus))}});
}

void NowDeviceController::showOfflineBootGuide() {
    if (QWidget* window = pageWindow()) {
        (void)showAlert(window, text(Localizable::LoginView::tips()),
                        text(Localizable::NowDevice::WakeOnLan::Guide::tips()), warningIcon(),
                        {text(Localizable::NowDevice::WakeOnLan::tutorial()), text(Localizable::AppMenu::close())},
                        [](int button) {
                            if (button != 0 || !wakeOnLanHelpURL())
                                return;
                            openHelpArticle();
                            StatisticsEvent::report("click_offline_guide");
                        });
    }
    StatisticsEvent::report("click_offline_boot");
}

void NowDeviceController::showWakeOnLanAlert(WakeOnLanResultType type, const std::optional<Error>& error) {
    if (type == WakeOnLanResultType::normalError && error) {
        Log::debug("远程开机-发送失败-分类-normalError-到主页弹窗");
        showErrorAlert(text(Localizable::FileTrans::tips()), text(Localizable::NowDevice::WakeOnLan::failed()),
                       std::nullopt, error, true);
        return;
    }
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    if (type == WakeOnLanResultType::noDeviceError) {
        Log::debug("远程开机-发送失败-分类-noDeviceError-到主页弹窗");
        title = Localizable::NowDevice::WakeOnLan::Failed::No::Device::title();
        message = Localizable::NowDevice::WakeOnLan::Failed::No::Device::message();
        buttons = {Localizable::NowDevice::WakeOnLan::tutorial(), Localizable::Common::Error::Alert::cancel()};
    } else {
        Log::debug("远程开机-发送成功-分类-success-到主页弹窗");
        message = Localizable::NowDevice::WakeOnLan::success();
        buttons = {Localizable::Common::Error::Alert::cancel()};
    }
    std::string list;
    for (const auto& button : buttons)
        list += (list.empty() ? "[" : ", ") + button;
    Log::debug(std::string("远程开机-发送结果-分类-") + caseName(type) + "-到主页弹窗-最后弹窗title:" + title +
               "-message:" + message + "-buttonTitles:" + list + "]");
    // An accepted request shows its count-down on the card instead.
    if (type != WakeOnLanResultType::noDeviceError)
        return;
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return;
    (void)showAlert(window, text(title), text(message), warningIcon(), {text(buttons[0]), text(buttons[1])},
                    [](int button) {
                        if (button == 0)
                            openHelpArticle();
                    });
}
