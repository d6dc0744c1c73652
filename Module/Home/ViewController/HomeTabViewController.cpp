/*
 * Runs the home tab, which holds a device page and a guide for users without a device and shows
 * one of them at a time. The view model reports new data through dataFinishHandler, and switchPage
 * then picks the page by whether there is a current device. Pushes, notifications and reconnects
 * all lead back to reloadData and so to the same path. The services come in through parts_, and
 * most objects are made on first use, so accessors are called rather than fields read where an
 * object may not exist yet.
 */
#include "Module/Home/ViewController/HomeTabViewController.h"

#include "Common/Common/ProgramContext.h"
#include "Common/Helper/NotificationNames.h"
#include "Common/Log/Log.h"
#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/Tools/WakeOnLanManager.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/CommonPopoverHandle.h"
#include "Module/Home/View/TitleMenuView/HomeMenuPopView.h"
#include "Module/Home/View/TitleMenuView/NavigationUserMenuView.h"
#include "Module/Home/View/TitleMenuView/TitleBarPopoverView.h"
#include "Module/Home/View/TitleMenuView/TitleBarView.h"
#include "Module/Home/ViewController/NavigationControllerWithTitlebar.h"
#include "Module/Home/ViewModel/HomeTabViewModel.h"
#include "Module/MessageCenter/ViewController/MessageCenterService.h"
#include "Module/NoDevice/View/NoDeviceStepViews.h"
#include "Module/NoDevice/View/NoDeviceView.h"
#include "Module/NoDevice/ViewController/NoDeviceViewController.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Workspace.h"
#include "Resources/ColorAssets.h"

#include <QEvent>
#include <QWidget>

// Gathers the real services as plain functions, so the controller itself never names the message
// service or the workspace.
HomeTabViewController::Parts HomeTabViewController::programParts(HomeDevicePageFactory makeDevicePage) {
    Parts parts;
    parts.makeDevicePage = std::move(makeDevicePage);
    parts.makeViewModel = [] { return HomeTabViewModel::make(); };
    parts.makeConnection = [] { return HomeConnectionViewModel::make(); };
    parts.fetchUnreadCount = [](std::function<void(std::uint32_t)> done) {
        MessageCenterService::shared().fetchUnreadCount(
            [done = std::move(done)](std::optional<Error> error, std::optional<std::uint32_t> count) {
                // On an error or a reply without a count, done is not called and the badge keeps
                // its last number.
                if (!error && count && done)
                    done(*count);
            });
    };
    parts.uploadNetworkInfoForWakeOnLan = [] { WakeOnLanManager::shared().uploadNetworkInfoForWakeOnLan(); };
    parts.openURL = [](const std::string& url) {
        // The program is looked up at the moment of opening, and without one or its workspace
        // nothing happens.
        auto program = ProgramContext::current();
        if (auto workspace = program ? program->workspace() : nullptr)
            workspace->openURL(url);
    };
    parts.titleBarPages = HomeTitleBarPages::program();
    return parts;
}

HomeTabViewController::HomeTabViewController(Parts parts) : parts_(std::move(parts)) {}

// The panel has a parent only while it is shown on a page, and Qt deletes it with that page.
// Without a parent nobody else would delete it, and with one a delete here could come too early.
HomeTabViewController::~HomeTabViewController() {
    if (connectStatusView_ && !connectStatusView_->parentWidget())
        delete connectStatusView_;
}

const std::shared_ptr<HomeTabViewModel>& HomeTabViewController::viewModel() {
    if (!viewModel_)
        viewModel_ = parts_.makeViewModel ? parts_.makeViewModel() : HomeTabViewModel::make();
    return viewModel_;
}

TitleBarPopoverView& HomeTabViewController::connectStatusView() {
    if (!connectStatusView_)
        connectStatusView_ = new TitleBarPopoverView();
    return *connectStatusView_;
}

// Without a factory, or when it gives null, a blank controller takes the place of the device page,
// so callers can rely on a non-null result.
const std::shared_ptr<Ruvane::ViewController>& HomeTabViewController::homeDeviceViewController() {
    if (!homeDeviceViewController_) {
        homeDeviceViewController_ = parts_.makeDevicePage ? parts_.makeDevicePage() : nullptr;
        if (!homeDeviceViewController_)
            homeDeviceViewController_ = std::make_shared<BaseViewController>();
        // devicePage reads the field, so the field has to be set before this call. It gives null
        // for the blank controller, which takes no delegate.
        if (auto* page = devicePage())
            page->setDelegate(std::dynamic_pointer_cast<HomeDeviceViewControllerDelegate>(shared_from_this()));
        homeDeviceViewController_->setMacNavigationController(macNavigationController());
    }
    return homeDeviceViewController_;
}

// Does not create the page: it gives null before the first use of homeDeviceViewController, and
// for a page that is not a HomeDevicePage.
HomeDevicePage* HomeTabViewController::devicePage() {
    return dynamic_cast<HomeDevicePage*>(homeDeviceViewController_.get());
}

const std::shared_ptr<NoDeviceViewController>& HomeTabViewController::noDeviceViewController() {
    if (!noDeviceViewController_) {
        noDeviceViewController_ = std::make_shared<NoDeviceViewController>();
        noDeviceViewController_->setMacNavigationController(macNavigationController());
    }
    return noDeviceViewController_;
}

NavigationControllerWithTitlebar* HomeTabViewController::titleBarStack() const {
    return dynamic_cast<NavigationControllerWithTitlebar*>(macNavigationController());
}

void HomeTabViewController::loadView() {
    auto* root = new BaseView();
    root->setLayerBackgroundColor(QColor(Qt::transparent));
    // The page's background is the window's background: dragging it moves the window.
    root->setCanMoveWindow(true);
    root->setGeometry(0, 0, 1100, 704);
    setView(root);
}

// The order matters: bindTitleBar needs the connection model that initData makes, and the handlers
// set by bindViewModel switch between the pages that setupPages adds.
void HomeTabViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    initData();
    setupPages();
    bindTitleBar();
    addNotification();
    bindViewModel();
}

void HomeTabViewController::initData() {
    homeConnectViewModel_ = parts_.makeConnection ? parts_.makeConnection() : HomeConnectionViewModel::make();
    if (homeConnectViewModel_)
        homeConnectViewModel_->setDelegate(std::dynamic_pointer_cast<HomeConnectionDelegate>(shared_from_this()));
    Log::debug("优化请求-首页tab-initData");
    viewModel()->reloadData();
    fetchUnreadCount();
}

void HomeTabViewController::fetchUnreadCount() {
    if (!parts_.fetchUnreadCount)
        return;
    // The request may outlast the view model, so it is held weakly. A count that arrives before
    // bindViewModel has set updateBadgeView is dropped.
    const std::weak_ptr<HomeTabViewModel> model = viewModel();
    parts_.fetchUnreadCount([model](std::uint32_t count) {
        if (auto alive = model.lock(); alive && alive->updateBadgeView)
            alive->updateBadgeView(count);
    });
}

// Both pages become children of the view at once and stay there; switching only hides one and
// raises the other.
void HomeTabViewController::setupPages() {
    if (auto* root = dynamic_cast<BaseView*>(view()))
        root->setLayerBackgroundColor(Colors::B500.color());
    for (const std::shared_ptr<Ruvane::ViewController>& page :
         {std::shared_ptr<Ruvane::ViewController>(noDeviceViewController()), homeDeviceViewController()}) {
        addChildViewController(page);
        page->view()->setParent(view());
        page->view()->setGeometry(view()->rect());
        page->view()->show();
    }
    // Starts on the device page. No page is current yet, so this call goes through the full
    // transition and hides the guide.
    switchPage(false);
}

void HomeTabViewController::bindTitleBar() {
    auto* stack = titleBarStack();
    // The flag is set only once a title bar was found, so a call made too early does not block a
    // later one. It also keeps the delegate and the bindings from being set up twice.
    if (!stack || titleBarBound_)
        return;
    titleBarBound_ = true;
    stack->setTitleBarDelegate(std::dynamic_pointer_cast<NavigationTitleBarDelegate>(shared_from_this()));
    if (homeConnectViewModel_) {
        // The title bar's binding empties the state's observers; the panel's binding then adds to them.
        stack->customTitleBar().bindConnection(homeConnectViewModel_);
        connectStatusView().bind(homeConnectViewModel_);
    }
}

void HomeTabViewController::addNotification() {
    auto& center = NotificationCenter::defaultCenter();
    auto* main = &DispatchQueue::main();
    // The observers are stored in the controller itself, so their callbacks hold it weakly. They
    // are delivered on the main queue because they lead to changes in widgets.
    const std::weak_ptr<HomeTabViewController> weak =
        std::static_pointer_cast<HomeTabViewController>(shared_from_this());
    observerNotifications_.push_back(
        center.observe(NotificationName::refreshHomeData, nullptr, main, [weak](const Notification&) {
            auto self = weak.lock();
            if (!self)
                return;
            Log::info("监听到需要刷新首页数据");
            Log::debug("优化请求-首页tab-refreshHomeData");
            self->viewModel()->reloadData();
            self->fetchUnreadCount();
        }));
    observerNotifications_.push_back(center.observe(NotificationName::updateOnlineParameterSuccessNotification, nullptr,
                                                    main, [weak](const Notification&) {
                                                        auto self = weak.lock();
                                                        if (!self)
                                                            return;
                                                        Log::info("App配置信息改变");
                                                        self->checkNewFeature();
                                                    }));
}

void HomeTabViewController::bindViewModel() {
    const std::weak_ptr<HomeTabViewController> weak =
        std::static_pointer_cast<HomeTabViewController>(shared_from_this());
    auto& model = *viewModel();
    // No current device after a load means the guide, otherwise the device page.
    model.dataFinishHandler = [weak] {
        if (auto self = weak.lock())
            self->switchPage(self->viewModel()->curretnDevice() == nullptr);
    };
    model.refreshFileTransferView = [weak] {
        // Posted even from the main queue: the switch may be announced from any thread.
        DispatchQueue::main().async([weak] {
            auto self = weak.lock();
            if (auto* page = self ? self->devicePage() : nullptr)
                page->refreshFileTransferView();
        });
    };
    // Serves the counts from fetchUnreadCount as well, and drops them when there is no custom
    // title bar.
    model.updateBadgeView = [weak](std::int64_t count) {
        auto self = weak.lock();
        if (auto* stack = self ? self->titleBarStack() : nullptr)
            stack->customTitleBar().updateUnreadCount(int(count));
    };
}

// The incoming page is told that it will appear only while the tab is showing; before that,
// viewWillAppear tells the current page instead. The new page takes the view's present size, as it
// may have changed while the page was hidden.
void HomeTabViewController::transition(Ruvane::ViewController& from, Ruvane::ViewController& to) {
    from.viewWillDisappear();
    if (isShowing_)
        to.viewWillAppear();
    from.view()->hide();
    to.view()->setGeometry(view()->rect());
    to.view()->show();
    to.view()->raise();
}

void HomeTabViewController::switchPage(bool isEmpty) {
    if (isEmpty) {
        auto& guide = *noDeviceViewController();
        // A repeated empty result leaves the guide alone, so a user on its second step is not
        // thrown back to the first.
        if (currentController_ == &guide)
            return;
        transition(*homeDeviceViewController(), guide);
        currentController_ = &guide;
        if (auto* steps = guide.noDeviceView()) {
            // Each new entry to the guide starts again from step one.
            steps->stepOneView()->show();
            steps->stepTwoView()->hide();
            steps->stepTwoView()->needStartLoading = true;
            steps->stepTwoView()->update();
        }
        NoDeviceView::reportPageView(true);
        return;
    }
    // The reload comes before the check of the current page, so fresh data reaches a device page
    // that is already showing. It is skipped without both a device and a list reply, as on the
    // first call from setupPages.
    const auto& model = viewModel();
    if (model->curretnDevice() && model->lastDeviceListResponse) {
        homeDeviceViewController();
        if (auto* page = devicePage())
            page->reloadData(model->curretnDevice(), *model->lastDeviceListResponse);
    }
    auto& device = *homeDeviceViewController();
    if (currentController_ == &device)
        return;
    transition(*noDeviceViewController(), device);
    currentController_ = &device;
    // The guide is hidden now, so its animations need not run on.
    if (auto* steps = noDeviceViewController()->noDeviceView())
        steps->stopAnimations();
}

void HomeTabViewController::viewWillAppear() {
    BaseViewController::viewWillAppear();
    // Set before the page is told, and read by transition and checkNewFeature, which hold back
    // while it is false.
    isShowing_ = true;
    if (currentController_)
        currentController_->viewWillAppear();
}

void HomeTabViewController::viewDidAppear() {
    BaseViewController::viewDidAppear();
    // firstLoadView_ turns true at the first appearance, so the focus change and the network
    // upload happen once, while the feature check runs each time.
    const bool first = !firstLoadView_;
    if (first) {
        if (QWidget* window = view()->window())
            window->setFocus();
        firstLoadView_ = true;
    }
    checkNewFeature();
    if (first && parts_.uploadNetworkInfoForWakeOnLan)
        parts_.uploadNetworkInfoForWakeOnLan();
}

void HomeTabViewController::viewWillDisappear() {
    BaseViewController::viewWillDisappear();
    // From here a change of parameters cannot bring up the alert over another page.
    isShowing_ = false;
    if (auto* page = devicePage())
        page->removeFileTransGuideView();
    if (currentController_)
        currentController_->viewWillDisappear();
}

bool HomeTabViewController::eventFilter(QObject* watched, QEvent* event) {
    // A press anywhere on the page closes the title bar's selections first.
    if (watched == view() && event->type() == QEvent::MouseButtonPress) {
        if (auto* stack = titleBarStack())
            stack->customTitleBar().resetSelection();
    }
    // The press is only observed: the base class still decides whether it goes on to the page.
    return BaseViewController::eventFilter(watched, event);
}

void HomeTabViewController::homeDeviceDidRequestRefresh() {
    viewModel()->reloadData();
}

// Choosing the device that is already current changes nothing, nor does a choice made while there
// is no current device.
void HomeTabViewController::homeDeviceDidChoose(const std::shared_ptr<DeviceModel>& device) {
    const auto& model = viewModel();
    if (!device || !model->curretnDevice() || model->curretnDevice()->deviceID == device->deviceID)
        return;
    model->setCurretnDevice(device);
}

// False until initData has made the connection model, and in each state other than normal.
bool HomeTabViewController::isSignalingConnected() const {
    return homeConnectViewModel_ && homeConnectViewModel_->connectionState.value() == HomeConnectionState::normal;
}

// The text of the push is not used: any push reloads the list and the unread count, and then tells
// other listeners.
void HomeTabViewController::connectStreamerPush(const std::string&) {
    Log::debug("优化请求-首页tab-connectStreamerPush");
    viewModel()->reloadData();
    fetchUnreadCount();
    NotificationCenter::defaultCenter().post(NotificationName::receiveStreamerPush, nullptr);
}

// A reconnect alone does not reload; only one with the view model's sleep flag set does, since the
// list may be out of date by then.
void HomeTabViewController::noticeReconnectSignaling() {
    if (!viewModel()->deviceIsSleep)
        return;
    Log::info("首页收到信令在重连，并且之前发生过休眠，要重新刷新首页");
    Log::debug("优化请求-首页tab-noticeReconnectSignaling");
    viewModel()->reloadData();
    fetchUnreadCount();
}
