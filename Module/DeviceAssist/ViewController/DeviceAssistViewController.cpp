#include "Module/DeviceAssist/ViewController/DeviceAssistViewController.h"

#include "Common/Log/Log.h"
#include "Common/Storage/UserManager.h"
#include "Common/UI/Alerts.h"
#include "Common/UI/LayoutCallbackView.h"
#include "Common/UI/LocalKeyDownMonitor.h"
#include "Module/DeviceAssist/View/DeviceAssistView.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

DeviceAssistEnvironment pageEnvironment() {
    auto environment = DeviceAssistViewModel::programEnvironment();
    environment.showAlert = [](const std::string& title, const std::string& message) {
        QWidget* window = QApplication::activeWindow();
        if (!window)
            return;
        showAlert(window, QString::fromStdString(title), QString::fromStdString(message),
                  assetImage("icon_alert_warning"), {QString::fromStdString(Localizable::Alert::iGotIt())}, nullptr);
    };
    environment.userId = [] { return UserManager::shared().userID.get(); };
    return environment;
}

} // namespace

DeviceAssistViewController::DeviceAssistViewController()
    : model_(std::make_shared<DeviceAssistViewModel>(pageEnvironment())) {}

DeviceAssistViewController::~DeviceAssistViewController() = default;

DeviceAssistView* DeviceAssistViewController::deviceAssistView() const {
    return deviceAssistView_;
}

void DeviceAssistViewController::loadView() {
    auto* root = new LayoutCallbackView();
    deviceAssistView_ = new DeviceAssistView(root);
    QPointer<DeviceAssistView> page = deviceAssistView_;
    root->onLayout = [root, page] {
        if (page)
            page->setGeometry(root->rect());
    };
    setView(root);
}

void DeviceAssistViewController::viewDidLoad() {
    SpiltHomeBaseViewController::viewDidLoad();
    model_->containerController = std::dynamic_pointer_cast<DeviceAssistPage>(shared_from_this());
    std::weak_ptr<DeviceAssistViewModel> weakModel = model_;
    deviceAssistView_->connectDevice = [weakModel](const std::string& deviceId, const std::string& code) {
        if (auto model = weakModel.lock())
            model->startAssistance(deviceId, code);
    };
}

void DeviceAssistViewController::viewWillAppear() {
    SpiltHomeBaseViewController::viewWillAppear();
    startLocalMonitor();
}

void DeviceAssistViewController::viewDidAppear() {
    SpiltHomeBaseViewController::viewDidAppear();
    if (deviceAssistView_)
        deviceAssistView_->showGuideIfNeeded();
}

void DeviceAssistViewController::viewWillDisappear() {
    stopListen();
    SpiltHomeBaseViewController::viewWillDisappear();
}

void DeviceAssistViewController::startLocalMonitor() {
    Log::info("DeviceAssistViewController-startLocalMonitor");
    localKeyboardMonitor_.reset();
    QPointer<DeviceAssistView> page = deviceAssistView_;
    localKeyboardMonitor_ = std::make_unique<LocalKeyDownMonitor>([page](const QKeyEvent& event, QWidget* window) {
        // Only a Return typed into the home window starts; one in a control window or an alert must not.
        if (!page || !window || window != page->window() || !LocalKeyDownMonitor::isReturnKey(event))
            return;
        if (!page->connectButton()->isEnabled())
            return;
        Log::info("DeviceAssistViewController-startConnect");
        page->returnPressed();
    });
}

void DeviceAssistViewController::stopListen() {
    Log::info("DeviceAssistViewController-stopLocalKeyboardMonitor");
    if (!localKeyboardMonitor_)
        return;
    Log::info("DeviceAssistViewController-has monitor");
    localKeyboardMonitor_.reset();
}

void DeviceAssistViewController::setConnecting(bool connecting) {
    if (deviceAssistView_)
        deviceAssistView_->setConnecting(connecting);
}

void DeviceAssistViewController::historyDidChange(bool showHistoryButton) {
    if (deviceAssistView_)
        deviceAssistView_->historyDidChange(showHistoryButton);
}
