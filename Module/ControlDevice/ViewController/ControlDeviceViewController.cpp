#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"

#include "Bridge/StreamerManager.h"
#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Tools/MyToast.h"
#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Common/UI/ToastLevel.h"
#include "Extension/ImageHelpers.h"
#include "Module/ControlDevice/View/NetDetail/NetDetailView.h"
#include "Module/ControlDevice/View/RemoteCursorShape.h"
#include "Module/ControlDevice/View/StateDetail/ControlStateDetailView.h"
#include "Module/ControlDevice/ViewController/ControlDevicePageViews.h"
#include "Module/ControlDevice/ViewController/ControlDeviceTopViewController.h"
#include "Module/ControlDevice/ViewController/RemoteFrameCustomScrollView.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/ViewModel/GamePadControlViewModel.h"
#include "Module/ControlDevice/ViewModel/QuickUnlockViewModel.h"
#include "Module/ControlDevice/Window/ControlDeviceWindow.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlDevice/Window/ControlWindowGeometry.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/View/ControlEventView.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <cmath>

namespace {

constexpr double kWallpaperBlurRadius = 12;
constexpr double kWallpaperBlurInset = 36;

} // namespace

ControlDeviceViewController::ControlDeviceViewController()
    : currentTimeStamp(Clock::current().wallTime()), gamePadViewModel_(GamePadControlViewModel::make()) {}

ControlDeviceViewController::~ControlDeviceViewController() {
    Log::verbose("deinit");
    if (controlEventView_)
        controlEventView_->setContainerViewController(nullptr);
}

void ControlDeviceViewController::loadView() {
    auto* root = new BaseView();
    root->resize(int(ControlWindowGeometry::kInitialWindowSize.width),
                 int(ControlWindowGeometry::kInitialWindowSize.height));
    root->setLayerBackgroundColor(Qt::black);
    setView(root);
}

void ControlDeviceViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    gamePadViewModel_->sendContent = [weak](const std::string& text) {
        auto self = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock());
        if (!self || text.empty() || !self->controlEventManager_)
            return;
        if (const uint64_t handle = self->controlEventManager_->connectionHandle())
            (void)StreamerManager::share().sendControlData(text, text.size(), handle);
    };
    QWidget* root = view();
    root->installEventFilter(this);

    auto& titleBar = controlTitleBarController();
    titleBar.view()->setParent(root);
    titleBar.view()->show();

    bottomLine_ = new BaseView(root);
    bottomLine_->setLayerBackgroundColor(QColor(0, 0, 0, 26));
    bottomLine_->raise();

    scrollView_ = new RemoteFrameCustomScrollView(root);
    connect(scrollView_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrollViewDidScroll(); });
    connect(scrollView_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrollViewDidScroll(); });
    // A new size of the visible part moves the picture as a scroll does: its place counts from the bottom edge.
    connect(scrollView_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { scrollViewDidScroll(); });
    connect(scrollView_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { scrollViewDidScroll(); });
    scrollEmptyView_ = new QWidget();
    scrollEmptyView_->setAttribute(Qt::WA_TransparentForMouseEvents, true);

    connectStateInfo_ = new ControlStateDetailView(root);
    connectStateInfo_->hide();
    connectStateInfoTopIcon_ = new BaseView(root);
    connectStateInfoTopIcon_->hide();

    wallpaperView_ = new BaseView(root);
    wallpaperView_->hide();
    wallpaper_ = new QLabel(wallpaperView_);
    wallpaper_->setAlignment(Qt::AlignCenter);
    wallpaperMask_ = new BaseView(wallpaperView_);
    QColor mask = Colors::color_home_device_wallpaper_mask.color();
    mask.setAlphaF(0.85f);
    wallpaperMask_->setLayerBackgroundColor(mask);

    netDetail_ = new NetDetailView(root);
    netDetail_->hide();

    controlEventView_ = new ControlEventView(root);
    controlEventView_->setContainerViewController(this);
    controlEventView_->hide();
    installSecondPartViews();
    installFloatingBall();
    switchToTrueColorClosingHDR = [weak] {
        auto self = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock());
        auto* config = self ? self->customVideoConfig() : nullptr;
        if (!config)
            return;
        config->useHDR = HDRSettingType::close;
        config->color = ColorSettingType::trueColor;
        self->applyVideoConfig({ScreenSourceUserType::setColor, ScreenSourceModelConfigFlag::color}, true);
    };
    switchToHDRClosingTrueColor = [weak] {
        auto self = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock());
        auto* config = self ? self->customVideoConfig() : nullptr;
        if (!config)
            return;
        config->color = ColorSettingType::normal;
        config->useHDR = HDRSettingType::open;
        self->applyVideoConfig({ScreenSourceUserType::setHDR, ScreenSourceModelConfigFlag::hdr}, true);
        if (QWidget* key = QApplication::activeWindow())
            self->myToast().showToast(
                QString::fromStdString(LocalizedTable::text("Control.Menu.NegotiateInfo.HDR.open")), std::nullopt, key,
                true, ToastLevel::noIcon, 1, 80, true);
    };
    layoutPage();
}

void ControlDeviceViewController::viewWillAppear() {
    if (auto* config = customVideoConfig())
        setScrollView(int(config->renderMode));
    else
        setScrollView(0);
    addNotification();
}

void ControlDeviceViewController::viewDidAppear() {
    BaseViewController::viewDidAppear();
    if (controlEventView_)
        controlEventView_->setFocus(Qt::OtherFocusReason);
}

void ControlDeviceViewController::viewDidDisappear() {
    useSystemCursor();
}

ControlDeviceTopViewController& ControlDeviceViewController::controlTitleBarController() {
    if (!titleBarController_) {
        titleBarController_ = std::make_shared<ControlDeviceTopViewController>();
        std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
        titleBarController_->windowShouldClose = [weak] {
            auto self = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock());
            if (self && self->view() && self->view()->window())
                self->view()->window()->close();
        };
        titleBarController_->toggleFullScreen = [weak] {
            if (auto self = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock()))
                self->toggleFullScreen();
        };
    }
    return *titleBarController_;
}

void ControlDeviceViewController::bindTitleBar(ControlDeviceWindow* window) {
    if (!window)
        return;
    auto& titleBar = controlTitleBarController();
    titleBar.controlDeviceWindow = window;
    titleBar.setupTitleBarViews();
    if (auto* bar = this->titleBar()) {
        bar->controlDeviceWindow = window;
        bar->raise();
    }
}

void ControlDeviceViewController::setControlEventManager(ControlEventManager* manager) {
    controlEventManager_ = manager;
    if (manager)
        manager->setContainerViewController(this);
    if (controlEventView_)
        controlEventView_->setControlEventManager(manager);
}

void ControlDeviceViewController::setRemoteFrameView(QWidget* remote) {
    remoteFrameView_ = remote;
    if (!remote)
        return;
    remote->setParent(view());
    remote->lower();
    remote->show();
}

void ControlDeviceViewController::showWallpaper() {
    if (wallpaperView_ && isFirstDisplay) {
        wallpaperView_->show();
        loadWallpaper();
    }
}

ControlDeviceWindowController* ControlDeviceViewController::windowController() const {
    if (!isViewLoaded())
        return nullptr;
    auto* window = dynamic_cast<BaseWindow*>(const_cast<ControlDeviceViewController*>(this)->view()->window());
    return window ? dynamic_cast<ControlDeviceWindowController*>(window->delegate()) : nullptr;
}

// ---- Layout -------------------------------------------------------------------------------------------------------

bool ControlDeviceViewController::eventFilter(QObject* watched, QEvent* event) {
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize) {
        layoutPage();
        keepFloatingBallOnPage();
    }
    return BaseViewController::eventFilter(watched, event);
}

void ControlDeviceViewController::layoutPage() {
    QWidget* root = view();
    const int width = root->width();
    const int height = root->height();
    const int strip = int(kTitleBarHeight);
    if (titleBarController_)
        titleBarController_->view()->setGeometry(0, 0, width, strip);
    if (bottomLine_)
        bottomLine_->setGeometry(0, strip, width, 1);
    const int scrollTop = isInFullScreen ? 0 : strip;
    if (scrollView_)
        scrollView_->setGeometry(0, scrollTop, width, std::max(0, height - scrollTop));
    if (wallpaperView_) {
        wallpaperView_->setGeometry(0, strip, width, std::max(0, height - strip));
        wallpaper_->setGeometry(wallpaperView_->rect());
        wallpaperMask_->setGeometry(wallpaperView_->rect());
    }
    if (netDetail_)
        netDetail_->setGeometry(width - 4 - 96, height - 40 - netDetail_->height(), 96, netDetail_->height());
    if (controlEventView_ && controlEventView_->parentWidget() == root) {
        const int top = int(inputTop_);
        controlEventView_->setGeometry(0, top, std::max(0, width + int(inputRight_)),
                                       std::max(0, height + int(inputBottom_) - top));
    }
    if (minimumImage_)
        minimumImage_->move(0, -strip);
    layoutSecondPartViews();
    if (wallpaperView_ && wallpaperView_->isVisible())
        loadWallpaper();
}

// ---- Insertion points ---------------------------------------------------------------------------------------------

QWidget* ControlDeviceViewController::floatingBallAnchor() const {
    return floatingBall_;
}

void ControlDeviceViewController::insertBelowFloatingBall(QWidget* child) {
    if (!child || !isViewLoaded())
        return;
    child->setParent(view());
    if (QWidget* ball = floatingBallAnchor())
        child->stackUnder(ball);
    else
        child->raise();
    child->show();
}

void ControlDeviceViewController::addOnTop(QWidget* child) {
    if (!child || !isViewLoaded())
        return;
    child->setParent(view());
    child->raise();
    child->show();
}

// ---- Wallpaper ----------------------------------------------------------------------------------------------------

void ControlDeviceViewController::loadWallpaper() {
    if (!wallpaperView_ || wallpaperView_->isHidden() || !isFirstDisplay)
        return;
    const Ruvane::Size size{double(wallpaperView_->width()), double(wallpaperView_->height())};
    if (size.width <= 0 || size.height <= 0 || (wallpaperBlurImage_ && size == wallpaperViewSize_))
        return;
    if (wallpaperImage_) {
        showBlurredWallpaper(size);
        return;
    }
    if (!wallpaperUrl) {
        wallpaperImage_ = assetImage(QStringLiteral("control_icon_default_wallpaper")).toImage();
        showBlurredWallpaper(size);
        return;
    }
    if (wallpaperLoading_)
        return;
    wallpaperLoading_ = true;
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    RemoteImageLoader::shared().load(*wallpaperUrl, [weak](std::optional<QImage> image) {
        auto self = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock());
        if (!self)
            return;
        self->wallpaperLoading_ = false;
        // The picture came first: the wallpaper is gone for good.
        if (!self->isFirstDisplay)
            return;
        // An address that gives no usable picture shows the default one.
        self->wallpaperImage_ =
            image ? std::move(*image) : assetImage(QStringLiteral("control_icon_default_wallpaper")).toImage();
        self->loadWallpaper();
    });
}

void ControlDeviceViewController::showBlurredWallpaper(Ruvane::Size size) {
    wallpaperViewSize_ = size;
    const QImage& source = *wallpaperImage_;
    if (source.isNull())
        return;
    // Blurring the full-size picture costs far more than blurring it at the view's size, and looks the same.
    const QSize room(int(std::ceil(size.width + 2 * kWallpaperBlurInset)),
                     int(std::ceil(size.height + 2 * kWallpaperBlurInset)));
    QImage scaled = source.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(1);
    wallpaperBlurImage_ = blurred(scaled, false, kWallpaperBlurRadius, kWallpaperBlurInset);
    if (!wallpaperBlurImage_)
        return;
    // The whole picture shows, centred, with the view's ground around it where the shapes differ.
    wallpaper_->setPixmap(QPixmap::fromImage(resizedToFit(*wallpaperBlurImage_, QSizeF(wallpaper_->size()))));
}

void ControlDeviceViewController::clearWallpaper() {
    if (wallpaperView_)
        wallpaperView_->hide();
    if (wallpaper_)
        wallpaper_->clear();
    wallpaperImage_.reset();
    wallpaperBlurImage_.reset();
}

// ---- Window steps -------------------------------------------------------------------------------------------------

void ControlDeviceViewController::hideConnectStateInfo() {
    if (!connectStateInfo_ || connectStateInfo_->isHidden())
        return;
    NotificationCenter::defaultCenter().post("hideConnectStateView", nullptr);
    connectStateInfo_->hide();
    connectStateInfoTopIcon_->hide();
    if (auto* bar = titleBar())
        bar->updateActionTypes(true, true);
}

void ControlDeviceViewController::showWindowButtonsAndFloatingBall() {
    controlTitleBarController().isShowSystemWindowButtons(true);
    const auto device = currentDeviceIdentify();
    if (!device)
        return;
    const auto hidden = KeyValueStorageManager::shared().hiddenFloatingBall.get();
    if (const auto found = hidden.find(*device); found == hidden.end() || !found->second)
        showFloatingBall();
}

void ControlDeviceViewController::dimTitleBarButtons() {
    if (auto* buttons = controlTitleBarController().standardButtonsView())
        buttons->setResignKeyState();
}

void ControlDeviceViewController::showMinimizeSnapshot(const QPixmap& snapshot) {
    if (!controlEventView_ || snapshot.isNull())
        return;
    if (!minimumImage_)
        minimumImage_ = new QLabel(controlEventView_);
    minimumImage_->setPixmap(snapshot);
    if (auto* window = view()->window())
        minimumImage_->resize(window->size());
    minimumImage_->move(0, -int(kTitleBarHeight));
    minimumImage_->show();
}

void ControlDeviceViewController::hideMinimizeSnapshot() {
    if (minimumImage_)
        minimumImage_->deleteLater();
    minimumImage_ = nullptr;
}

// ---- Idle timer ---------------------------------------------------------------------------------------------------

void ControlDeviceViewController::noteActivity() {
    currentTimeStamp = Clock::current().wallTime();
}

void ControlDeviceViewController::startTimer() {
    if (timer_)
        timer_->invalidate();
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    auto tick = [weak] {
        auto self = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock());
        if (!self || !self->timer_)
            return;
        if (ControlWindowGeometry::idleTimerShouldStop(Clock::current().wallTime(), self->currentTimeStamp)) {
            Log::info("判断-用户结束了");
            self->timer_->invalidate();
            self->timer_.reset();
            self->isInChangeWindowSize = false;
            self->noActionForFloatingBall();
        } else {
            Log::info("判断-下次再判断");
            self->isInChangeWindowSize = true;
        }
    };
    timer_ = Timer::scheduled(0.5, true, tick);
    tick();
}

// ---- Input capture's view of the page -----------------------------------------------------------------------------

double ControlDeviceViewController::backingScaleFactor() const {
    if (!isViewLoaded())
        return 1;
    const QWidget* window = const_cast<ControlDeviceViewController*>(this)->view()->window();
    return window && window->screen() ? window->devicePixelRatioF() : 1;
}

CustomVideoConfig* ControlDeviceViewController::customVideoConfig() {
    auto* controller = windowController();
    return controller && controller->connectManager() ? &controller->connectManager()->customVideoConfig : nullptr;
}

std::string ControlDeviceViewController::deviceKey() const {
    auto* controller = windowController();
    return controller && controller->connectManager() ? controller->connectManager()->deviceKey() : std::string();
}

void ControlDeviceViewController::updateCursorCaptureConfig() {
    auto* controller = windowController();
    if (!controller || !controller->connectManager())
        return;
    ScreenSourceInput input;
    input.userType = ScreenSourceUserType::setCusrsorCapture;
    input.sendType = ScreenSourceModelConfigFlag::cusrsorCapture;
    controller->connectManager()->updateConfig(input);
    controller->connectManager()->stopVideoRender();
    controller->connectManager()->startVideoRender();
}

void ControlDeviceViewController::showToast(const std::string& text, double seconds, double offset) {
    if (isViewLoaded())
        myToast().showToast(QString::fromStdString(text), std::nullopt, view(), true, ToastLevel::noIcon, seconds,
                            offset, false);
}

std::optional<ExitGameModeGeometry> ControlDeviceViewController::exitGameModeGeometry() const {
    auto* controller = windowController();
    if (!controller || !controller->window() || !controller->window()->screen() || !remoteFrameView_)
        return std::nullopt;
    ExitGameModeGeometry geometry;
    geometry.windowFrame = controller->window()->contentRect();
    geometry.screenHeight = controller->window()->screen()->geometry().height();
    geometry.remoteFrameSize = {double(remoteFrameView_->width()), double(remoteFrameView_->height())};
    if (auto manager = controller->connectManager()) {
        auto& model = manager->controlStreamerModel();
        geometry.streamerOffsetLeft = model.streamerOffsetLeft;
        geometry.streamerOffsetTop = model.streamerOffsetTop;
    }
    geometry.backingScaleFactor = backingScaleFactor();
    return geometry;
}

bool ControlDeviceViewController::pointerOverInputView() const {
    if (!controlEventView_ || !controlEventView_->isVisible())
        return false;
    return QApplication::widgetAt(QCursor::pos()) == controlEventView_.data();
}

void ControlDeviceViewController::useSystemCursor() {
    NotificationCenter::defaultCenter().post("cleanControlMouse", nullptr);
    Log::verbose("控制页-鼠标-LocalMouse-变成系统鼠标");
    if (controlEventView_)
        controlEventView_->unsetCursor();
}

void ControlDeviceViewController::setInputViewCursor(const LocalCursor& cursor) {
    if (controlEventView_)
        controlEventView_->setCursorType(inputViewCursor(cursor));
}

void ControlDeviceViewController::stopInputViewMonitor() {
    if (controlEventView_)
        controlEventView_->stopListen();
}

bool ControlDeviceViewController::isFullScreenAnimating() const {
    auto* controller = windowController();
    return controller && controller->isWindowFullScreenAnimating;
}

void ControlDeviceViewController::toggleFullScreen() {
    if (auto* controller = windowController())
        controller->toggleFullScreen();
}

void ControlDeviceViewController::switchScreen(bool isNext) {
    auto* controller = windowController();
    if (!controller)
        return;
    // The strip moves with the picture: a later identical screen list keeps whichever tab is current.
    if (auto* bar = titleBar())
        bar->windowTabView()->nextScreen(isNext);
    if (controller->connectManager())
        controller->connectManager()->switchScreenByShortcut(isNext);
}
