#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"

#include "Common/Common/StatisticsEvent/StatisticsParam.h"
#include "Common/Helper/NotificationNames.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/ControlDevice/View/ControlDeviceWindowBinding.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBar.h"
#include "Module/ControlDevice/ViewController/ControlDeviceTopViewController.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewController/RemoteFrameViewController.h"
#include "Module/ControlDevice/ViewModel/BiometricAuthManager.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlSessionAnalytics.h"
#include "Module/ControlDevice/ViewModel/GamePadControlViewModel.h"
#include "Module/ControlDevice/ViewModel/QuickUnlockViewModel.h"
#include "Module/ControlDevice/Window/ControlDeviceWindow.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Platform/NotificationCenter.h"

#include <QPointer>
#include <QVBoxLayout>

ControlDeviceWindowController::ControlDeviceWindowController()
    : HomeWindowController(new ControlDeviceWindow()), controlEventManager_(std::make_shared<ControlEventManager>()) {
    controlEventManager_->setInputManager(&inputManager_);
    layoutTitleBarButtons();
}

ControlDeviceWindowController::~ControlDeviceWindowController() {
    if (controlEventManager_)
        controlEventManager_->setContainerViewController(nullptr);
}

ControlDeviceWindow* ControlDeviceWindowController::controlWindow() const {
    return static_cast<ControlDeviceWindow*>(window());
}

RemoteFrameViewController& ControlDeviceWindowController::remoteFrameViewController() {
    if (!remoteFrameViewController_)
        remoteFrameViewController_ = std::make_shared<RemoteFrameViewController>();
    return *remoteFrameViewController_;
}

std::shared_ptr<ControlDeviceWindowing> ControlDeviceWindowController::windowBinding() const {
    return binding_;
}

Ruvane::Point ControlDeviceWindowController::connectStateCenter() const {
    const QWidget* item = page_ && page_->titleBar() ? page_->titleBar()->connectStateBgView() : nullptr;
    if (!item || !window())
        return {};
    const QPointF centre = item->mapTo(window(), QPointF(item->width() / 2.0, item->height() / 2.0));
    return {centre.x(), centre.y()};
}

void ControlDeviceWindowController::setFrameWindow(const ConnectDeviceInput& input) {
    connectManager_ = ConnectManager::make(input);

    page_ = std::make_shared<ControlDeviceViewController>();
    auto* layout = new QVBoxLayout(controlWindow());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_->view());
    page_->bindTitleBar(controlWindow());
    page_->bindStatePanel(connectManager_->controlStateInfoModel);

    ControlDeviceWindowBinding::Parts parts;
    parts.window = controlWindow();
    parts.page = page_.get();
    parts.isControlPage = true;
    parts.renderContainer = remoteFrameViewController().view();
    parts.inputManager = &inputManager_;
    parts.roomKind = input.connectType == ControllerConnectRoomType::assist ? ControlDeviceWindowing::RoomKind::assist
                                                                            : ControlDeviceWindowing::RoomKind::control;
    binding_ = std::make_shared<ControlDeviceWindowBinding>(std::move(parts));
    connectManager_->setContainerWindowController(binding_);
    connectManager_->setControlEventManager(controlEventManager_);

    if (input.deviceInfo)
        page_->wallpaperUrl = input.deviceInfo->wallpaperURL();
    // The window draws no title of its own; assistive technology names it by the device it shows.
    const std::string& deviceName = connectManager_->controlStateInfoModel.deviceName;
    const QString shownDevice =
        QString::fromStdString(deviceName.empty() ? input.deviceId.value_or(std::string()) : deviceName);
    controlWindow()->setAccessibleName(shownDevice);
    // The picture of the device's screen, which takes the keys, is known by the device too.
    if (auto* picture = page_->controlEventView())
        picture->setAccessibleName(shownDevice);
    page_->showWallpaper();
    page_->addChildViewController(remoteFrameViewController_);
    page_->setRemoteFrameView(remoteFrameViewController().view());
    remoteFrameViewController().view()->installEventFilter(this);
    page_->setControlEventManager(controlEventManager_.get());

    Log::info("calRemoteFrameSize - 被调用 - 初始化设置");
    calRemoteFrameSize(false);
    connectManager_->startConnection(false);
    inputManager_.registerDevice();
    setWindowInitLocation(input);
    page_->viewWillAppear();
}

// ---- Key and miniaturise ------------------------------------------------------------------------------------------

void ControlDeviceWindowController::windowDidBecomeKey() {
    HomeWindowController::windowDidBecomeKey();
    Log::debug("Keyboard-窗口-变成主要");
    if (page_) {
        page_->localMouse().isControlWindowDidResignKey = false;
        page_->localMouse().needHandleControlWindowDidResignKey = true;
        if (auto* buttons = page_->controlTitleBarController().standardButtonsView())
            buttons->setKeyState();
        if (auto* input = page_->controlEventView())
            input->needSendMouseMove();
    }
    // The desktop's keyboard grab ends whenever the focus leaves; on the tap road it is taken again here, or the
    // tap would go on claiming keys it no longer receives.
    if (!controlEventManager_->isTriggerLocalCombineKey() && ControlEventManager::keyboardTap())
        controlEventManager_->startKeyboardListen();
    startClipboardPolling();
}

void ControlDeviceWindowController::windowDidResignKey() {
    Log::debug("Keyboard-窗口-取消主要");
    HomeWindowController::windowDidResignKey();
    if (page_)
        page_->localMouse().isControlWindowDidResignKey = true;
    Log::info("控制页-鼠标-LocalMouse-窗口变成次要了，要调用退出游戏模式");
    controlEventManager_->exitGameMode(true, false, true, std::nullopt);
    controlEventManager_->releaseAllKey();
    Log::info("控制页-鼠标-LocalMouse-窗口变成次要了，要注意下次点击需要恢复");
    stopClipboardPolling();
    if (page_)
        page_->dimTitleBarButtons();
}

void ControlDeviceWindowController::windowWillMiniaturize() {
    if (!page_ || !window())
        return;
    // The toolkit grabs the widgets themselves; the engine's picture is one of them.
    const QPixmap snapshot = window()->grab();
    if (!snapshot.isNull())
        page_->showMinimizeSnapshot(snapshot);
}

void ControlDeviceWindowController::windowDidDeminiaturize() {
    if (page_)
        page_->hideMinimizeSnapshot();
}

// ---- Close --------------------------------------------------------------------------------------------------------

void ControlDeviceWindowController::windowWillClose(BaseWindow& window) {
    (void)window;
    Log::info("控制页-窗口关闭-windowWillClose");
    if (windowIsClose)
        windowIsClose();
    if (!connectManager_)
        return;
    QPointer<ControlDeviceWindowController> weak(this);
    connectManager_->isConnecting.addObserver([weak](const bool& connecting) {
        if (!connecting && weak)
            weak->disconnectSteps();
    });
    if (connectManager_->deviceId) {
        saveWindowInitLocation();
        ControlSessionAnalytics::dataEvent("terminate_connection",
                                           {StatisticsParam{StatisticParamKey::device_id, *connectManager_->deviceId}});
    } else if (connectManager_->sharedId) {
        ControlSessionAnalytics::dataEvent("terminate_connection",
                                           {StatisticsParam{StatisticParamKey::share_id, *connectManager_->sharedId}});
    }
    // The clipboard's polling and windows close before the connection ends.
    closeClipboard();
    // The page's unlock model.
    if (page_)
        page_->tearDownSecondPart();
    connectManager_->closeConnect();
    connectManager_->removeSelfAndTerminal(false);
    BiometricAuthManager::shared().invalidateVerifying(connectManager_->deviceKey());
}

void ControlDeviceWindowController::disconnectSteps() {
    if (disconnected_)
        return;
    disconnected_ = true;
    Log::info("Close connection success");
    // Keeps this controller alive to the end of the steps: leaving the list may release it.
    QPointer<ControlDeviceWindowController> self(this);
    if (removeFromControlWindows)
        removeFromControlWindows(this);
    if (!self)
        return;
    inputManager_.removeDevice();
    Log::info("控制页-鼠标-LocalMouse-窗口要被关闭了，要调用退出游戏模式");
    controlEventManager_->exitGameMode(true, false, false, std::nullopt);
    if (page_)
        page_->localMouse().reset();
    controlEventManager_->stopKeyboardListen();
    controlEventManager_->stopLocalMonitor();
    NotificationCenter::defaultCenter().post(NotificationName::refreshHomeData, nullptr);
    if (connectManager_ && connectManager_->deviceId && fileTransferIsConnecting &&
        fileTransferIsConnecting(*connectManager_->deviceId) && releaseStreamerWhenTerminal)
        releaseStreamerWhenTerminal();
}
