#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"

#include "Common/Log/Log.h"
#include "Common/Storage/VersionUpdateMessageManager.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/CommonPopoverHandle.h"
#include "Common/UI/CustomOutlineScrollView.h"
#include "Common/UI/LayoutCallbackView.h"
#include "Module/DeviceAssist/ViewController/DeviceAssistViewController.h"
#include "Module/DeviceList/ViewController/DeviceListViewController.h"
#include "Module/MessageCenter/View/RedDotView.h"
#include "Module/MessageCenter/ViewController/MessageCenterService.h"
#include "Module/NowDevice/ViewController/NowDeviceController.h"
#include "Module/SpiltHome/View/SpiltHomeToolbar.h"
#include "Module/SpiltHome/View/SplitHomeToolbarNormalView.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Module/SwitchDevice/View/SwitchDeviceView.h"
#include "Module/SwitchDevice/ViewController/SwitchDeviceViewController.h"
#include "Resources/Localizable.h"

#include <QResizeEvent>

SpiltHomeViewController::SpiltHomeViewController() : viewModel_(SpiltHomeViewModel::make()) {}

SpiltHomeViewController::~SpiltHomeViewController() = default;

void SpiltHomeViewController::loadView() {
    auto* root = new LayoutCallbackView();
    root->setLayerBackgroundColor(Qt::white);
    root->onLayout = [this] { layoutPages(); };
    toolbar_ = new SpiltHomeToolbar(kToolbarIdentifier, root);
    auto* separator = new BaseView(root);
    separator->setLayerBackgroundColor(QColor(0, 0, 0, 26));
    separator->setAttribute(Qt::WA_TransparentForMouseEvents);
    toolbarSeparator_ = separator;
    setView(root);
}

void SpiltHomeViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    initData();
    switchItem_ = splitViewItem(SpiltHomePageType::switchDevice);
    switchItem_->view()->setParent(view());
    switchItem_->viewWillAppear();
    switchItem_->view()->show();
    setContentItem(splitViewItem(SpiltHomePageType::nowDevice));
    layoutPages();
}

void SpiltHomeViewController::layoutPages() {
    QWidget* root = view();
    const int w = root->width();
    const int h = root->height();
    if (switchItem_ && switchItem_->isViewLoaded())
        switchItem_->view()->setGeometry(0, 0, kSidebarWidth, h);
    if (contentItem_ && contentItem_->isViewLoaded())
        contentItem_->view()->setGeometry(kSidebarWidth, kTitleAreaHeight, w - kSidebarWidth, h - kTitleAreaHeight);
    if (toolbar_) {
        toolbar_->setGeometry(kSidebarWidth, 0, w - kSidebarWidth, kTitleAreaHeight);
        toolbar_->raise();
    }
    if (toolbarSeparator_) {
        toolbarSeparator_->setGeometry(kSidebarWidth, kTitleAreaHeight - 1, w - kSidebarWidth, 1);
        toolbarSeparator_->raise();
    }
}

void SpiltHomeViewController::initData() {
    homeConnectViewModel_ = SpiltHomeConnectionViewModel::make();
    homeConnectViewModel_->setDelegate(weakAs<SpiltHomeConnectionDelegate>());

    const auto weakSelf = weakAs<SpiltHomeViewController>();
    viewModel_->callbakck = [weakSelf](SpiltHomeViewModelCallbackType type) {
        if (auto self = weakSelf.lock())
            self->handleViewModelCallback(type);
    };
    homeConnectViewModel_->connectionState.addObserver([weakSelf](const SpiltHomeConnectionState& state) {
        if (auto self = weakSelf.lock()) {
            Log::verbose("首页-被控-收到状态变换-" + std::string(stateName(state)));
            self->relayToSidebar({SpiltHomeEvent::connectionState, state});
        }
    });
    homeConnectViewModel_->errorCode.addObserver([weakSelf](const std::optional<int64_t>& code) {
        auto self = weakSelf.lock();
        if (!self || !code)
            return;
        Log::verbose("首页-被控-收到错误码-" + std::to_string(*code));
        self->relayToSidebar({SpiltHomeEvent::errorCode, *code});
    });
    homeConnectViewModel_->autoReconnectCount.addObserver([weakSelf](const std::optional<int64_t>& count) {
        auto self = weakSelf.lock();
        if (!self || !count)
            return;
        Log::verbose("首页-被控-收到自动重连数-" + std::to_string(*count));
        self->relayToSidebar({SpiltHomeEvent::reconnectCount, *count});
    });
}

void SpiltHomeViewController::relayToSidebar(const SpiltHomeEvent& event) {
    const auto sidebars = listenArray_.pages(SpiltHomePageType::switchDevice);
    if (!sidebars.empty())
        sidebars.front()->receiveHomeEvent(event);
}

std::shared_ptr<SpiltHomeBaseViewController> SpiltHomeViewController::splitViewItem(SpiltHomePageType type) {
    std::shared_ptr<SpiltHomeBaseViewController> page;
    switch (type) {
    case SpiltHomePageType::unknow:
        return nullptr;
    case SpiltHomePageType::switchDevice:
        page = std::make_shared<SwitchDeviceViewController>();
        break;
    case SpiltHomePageType::nowDevice:
        page = std::make_shared<NowDeviceController>();
        break;
    case SpiltHomePageType::deviceList:
        page = std::make_shared<DeviceListViewController>();
        break;
    case SpiltHomePageType::deviceAssist:
        // The one assistance page, made once and reused.
        if (!assistanceVC_)
            assistanceVC_ = std::make_shared<DeviceAssistViewController>();
        page = assistanceVC_;
        break;
    }
    page->setSpiltHomeBaseVCDelegate(weakAs<SpiltHomeBaseDelegate>());
    return page;
}

void SpiltHomeViewController::setContentItem(std::shared_ptr<SpiltHomeBaseViewController> page) {
    if (auto old = std::exchange(contentItem_, std::move(page))) {
        old->viewWillDisappear();
        old->view()->hide();
        old->view()->setParent(nullptr);
        old->viewDidDisappear();
    }
    if (!contentItem_)
        return;
    contentItem_->view()->setParent(view());
    contentItem_->viewWillAppear();
    // Placed before it is shown: what the page does when it appears (the assistance tip) needs its frame.
    layoutPages();
    contentItem_->view()->show();
    orderTabs();
}

void SpiltHomeViewController::orderTabs() {
    // Tab follows the window as it is seen: the toolbar, the sidebar's list, then the page beside it.
    auto sidebar = std::dynamic_pointer_cast<SwitchDeviceViewController>(switchItem_);
    QWidget* list = sidebar && sidebar->switchDeviceView() ? sidebar->switchDeviceView()->outlineView() : nullptr;
    QWidget* lastItem = toolbar_ ? toolbar_->itemView(SpiltHomeToolbarIdentifier::more) : nullptr;
    if (list && lastItem && list->window() == lastItem->window())
        QWidget::setTabOrder(lastItem, list);
}

void SpiltHomeViewController::addListen(const std::shared_ptr<SpiltHomeBaseProtocol>& page) {
    listenArray_.add(page);
}

void SpiltHomeViewController::removeListen(const SpiltHomeBaseProtocol* page) {
    listenArray_.remove(page);
}

void SpiltHomeViewController::showPage(const SwitchDeviceItemData& item) {
    switch (item.category) {
    case SwitchDeviceItemRootType::remoteDevice:
    case SwitchDeviceItemRootType::cloudPc:
        return;
    case SwitchDeviceItemRootType::oneDevice: {
        auto page = splitViewItem(SpiltHomePageType::nowDevice);
        SpiltHomeDeviceData::shared().setCurrentSelectDevice(item.device);
        setDeviceStateItemHidden(false);
        updateToolbarDeviceTitle();
        updateToolbarDeviceState();
        setContentItem(page);
        for (const auto& listener : listenArray_.pagesExcept(SpiltHomePageType::switchDevice))
            listener->reloadData();
        return;
    }
    case SwitchDeviceItemRootType::allDevice: {
        auto page = splitViewItem(SpiltHomePageType::deviceList);
        setDeviceStateItemHidden(true);
        updateToolbarTitle(QString::fromStdString(Localizable::Home::RemoteList::allDevice()));
        setContentItem(page);
        for (const auto& listener : listenArray_.pages(SpiltHomePageType::deviceList))
            listener->reloadData();
        return;
    }
    case SwitchDeviceItemRootType::assistance: {
        if (contentItem_ && contentItem_ == assistanceVC_)
            return;
        auto page = splitViewItem(SpiltHomePageType::deviceAssist);
        setDeviceStateItemHidden(true);
        updateToolbarTitle(QString::fromStdString(Localizable::Assistance::title()));
        setContentItem(page);
        for (const auto& listener : listenArray_.pages(SpiltHomePageType::deviceAssist))
            listener->reloadData();
        return;
    }
    }
}

void SpiltHomeViewController::handleViewModelCallback(SpiltHomeViewModelCallbackType type) {
    switch (type) {
    case SpiltHomeViewModelCallbackType::reloadData: {
        const auto weakSelf = weakAs<SpiltHomeViewController>();
        MessageCenterService::shared().fetchUnreadCount(
            [weakSelf](const std::optional<Error>& error, std::optional<std::uint32_t> count) {
                auto self = weakSelf.lock();
                if (self && !error && count)
                    self->handleViewModelCallback(SpiltHomeViewModelCallbackType::unreadMessageChange);
            });
        SpiltHomeDeviceData::shared().refetchRemoteDeviceList(false);
        SpiltHomeDeviceData::shared().refetchMyAllDeviceList(false);
        break;
    }
    case SpiltHomeViewModelCallbackType::unreadMessageChange:
        updateMessageCenterRedDot();
        break;
    case SpiltHomeViewModelCallbackType::updateDeviceInfo:
        if (contentItem_ && contentItem_->pageType() == SpiltHomePageType::nowDevice) {
            updateToolbarDeviceTitle();
            updateToolbarDeviceState();
        }
        break;
    default:
        break;
    }
}

void SpiltHomeViewController::updateMessageCenterRedDot() {
    // The item is in neither identifier list, so in the running program there is usually no badge to update.
    auto* item =
        toolbar_
            ? dynamic_cast<SplitHomeToolbarNormalView*>(toolbar_->itemView(SpiltHomeToolbarIdentifier::messageCenter))
            : nullptr;
    if (item && item->type() == SpiltHomeToolbarType::spiltHomeMessageCenter)
        item->redDot().setNumber(int(MessageCenterService::shared().unreadMessageNunber()));
}

void SpiltHomeViewController::dismissPresentedPages(const SpiltHomeEvent& event) {
    if (event.code != SpiltHomeEvent::sheetClosing)
        return;
    const auto* sheet = std::any_cast<Ruvane::ViewController*>(&event.value);
    if (!sheet || !*sheet)
        return;
    auto* page = dynamic_cast<SpiltHomeBaseViewController*>(*sheet);
    if (page && page->fromPage == SpiltHomePageType::nowDevice)
        for (const auto& listener : listenArray_.pages(SpiltHomePageType::nowDevice))
            listener->receivePopupEvent(event);
    for (const auto& presented : presentedViewControllers())
        if (presented.get() == *sheet) {
            dismissViewController(*sheet);
            break;
        }
}

void SpiltHomeViewController::retryHomeConnection() {
    if (homeConnectViewModel_ && homeConnectViewModel_->state() == SpiltHomeConnectionState::error)
        homeConnectViewModel_->reconnect();
}

void SpiltHomeViewController::setHistoryButtonsDisabled(bool back, bool forward) {
    historyButtonsDisabled_ = {back, forward};
    if (!toolbar_)
        return;
    if (auto* item = dynamic_cast<SplitHomeToolbarNormalView*>(toolbar_->itemView("spiltHomeBack")))
        item->setDisabled(back);
    if (auto* item = dynamic_cast<SplitHomeToolbarNormalView*>(toolbar_->itemView("spiltHomeForward")))
        item->setDisabled(forward);
}

void SpiltHomeViewController::syncToolbarItems() {
    setHistoryButtonsDisabled(historyButtonsDisabled_.first, historyButtonsDisabled_.second);
    switch (contentItem_ ? contentItem_->pageType() : SpiltHomePageType::unknow) {
    case SpiltHomePageType::nowDevice:
        updateToolbarDeviceTitle();
        updateToolbarDeviceState();
        break;
    case SpiltHomePageType::deviceList:
        updateToolbarTitle(QString::fromStdString(Localizable::Home::RemoteList::allDevice()));
        break;
    case SpiltHomePageType::deviceAssist:
        updateToolbarTitle(QString::fromStdString(Localizable::Assistance::title()));
        break;
    case SpiltHomePageType::switchDevice:
    case SpiltHomePageType::unknow:
        break;
    }
}

void SpiltHomeViewController::windowDidBecomeKey() {
    if (homeConnectViewModel_)
        homeConnectViewModel_->windowAutoReconnect();
    for (const auto& page : listenArray_.pages(SpiltHomePageType::deviceAssist))
        page->startLocalMonitor();
}

void SpiltHomeViewController::windowDidResignKey() {
    for (const auto& page : listenArray_.pages(SpiltHomePageType::deviceAssist))
        page->stopListen();
}

void SpiltHomeViewController::windowDidDeminiaturize() {
    if (homeConnectViewModel_)
        homeConnectViewModel_->windowAutoReconnect();
}

void SpiltHomeViewController::viewWillAppear() {
    if (toolbar_) {
        const auto weakSelf = weakAs<SpiltHomeViewController>();
        toolbar_->setFactory([weakSelf](const std::string& identifier) -> QWidget* {
            auto self = weakSelf.lock();
            return self ? self->makeToolbarItem(identifier) : nullptr;
        });
        syncToolbarItems();
        layoutPages();
    }
    orderTabs();
    VersionUpdateMessageManager::shared().fetchingPopInfos();
}
