#include "Module/NowDevice/ViewController/NowDeviceController.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Helper/NotificationNames.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/UI/Alerts.h"
#include "Common/UI/CommonMainButton.h"
#include "Common/UI/LayoutCallbackView.h"
#include "Common/UI/TransparentScroller.h"
#include "Module/NowDevice/View/SubViews/NowDeviceControllerUserCellView.h"
#include "Module/NowDevice/View/Wallpaper/NowDeviceWallPaperBottomActionCell.h"
#include "Module/NowDevice/ViewController/NowDeviceMoreMenu.h"
#include "Module/NowDevice/ViewModel/NowDeviceMenuRules.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Ruvane/MacButton.h"

#include <QMessageBox>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <sstream>
#include <utility>

namespace {

constexpr int kTopMargin = 30;
constexpr int kGap = 16;
constexpr int kCardHeight = int(NowDeviceDesktopView::kHeight);
constexpr int kAppListMinimumHeight = 100;
constexpr int kControllingBarHeight = 56;
constexpr int kListAnimationMilliseconds = 300;

std::string describe(const void* page) {
    std::ostringstream text;
    text << page;
    return text.str();
}

} // namespace

NowDeviceController::NowDeviceController(std::shared_ptr<NowDeviceViewModel> model)
    : viewModel_(model ? std::move(model) : NowDeviceViewModel::make()) {}

NowDeviceController::~NowDeviceController() = default;

void NowDeviceController::loadView() {
    auto* root = new LayoutCallbackView();
    root->setObjectName("nowDevicePage");
    root->setLayerBackgroundColor(Qt::white);
    root->onLayout = [this] { layoutContent(); };
    setView(root);
}

void NowDeviceController::viewDidLoad() {
    SpiltHomeBaseViewController::viewDidLoad();
    setupUI();
    bindViewModel();
    scrollView_->hide();
}

void NowDeviceController::viewWillAppear() {
    SpiltHomeBaseViewController::viewWillAppear();
    Log::verbose("NowDeviceController-" + describe(this) + "-viewWillAppear");
}

void NowDeviceController::viewDidAppear() {
    SpiltHomeBaseViewController::viewDidAppear();
    // The home shows a new page before it hands it the device: the count-down resumes at that first reload.
    recoverOnReload_ = !viewModel_->currentDevice;
    viewModel_->recoverWakeOnLanCountdown();
}

void NowDeviceController::viewWillDisappear() {
    SpiltHomeBaseViewController::viewWillDisappear();
    Log::verbose("NowDeviceController-" + describe(this) + "-viewWillDisappear");
}

void NowDeviceController::setupUI() {
    // The home lays its pages out under its own title area, so the scroll area starts at the page's top.
    scrollView_ = new QScrollArea(view());
    scrollView_->setObjectName("nowDeviceScrollView");
    scrollView_->setFrameShape(QFrame::NoFrame);
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The card and rows take the keys; the page around them, whose ring would lie mostly off the window, does not.
    scrollView_->setFocusPolicy(Qt::NoFocus);
    // Over the content, as the platform's scrollers lie: the card and the rows keep the page's whole width.
    scrollView_->setVerticalScrollBar(
        new TransparentScroller(Qt::Vertical, TransparentScroller::Placement::overContent));
    scrollView_->setWidgetResizable(false);
    scrollView_->viewport()->setAutoFillBackground(false);
    contentView_ = new QWidget();
    contentView_->setObjectName("nowDeviceContentView");
    scrollView_->setWidget(contentView_);

    const auto weakPage = weakAs<NowDeviceController>();
    desktopView_ = new DesktopView(contentView_);
    desktopView_->delegate = weakAs<NowDeviceCellDelegate>();
    desktopView_->clickMoreButtonCallBack = [weakPage](DesktopView& card) {
        if (auto self = weakPage.lock())
            self->showMoreMenu(&card);
    };
    appListView_ = new AppListView(contentView_);
    appListView_->delegate = weakAs<NowDeviceCellDelegate>();

    controllingMiniView_ = new ControllingMiniView(contentView_);
    controllingMiniView_->hide();
    controllingMiniView_->changeExpandStateCallBack = [weakPage] {
        auto self = weakPage.lock();
        if (!self)
            return;
        self->updateControllingListHeight(true);
        if (self->controllingMiniView_->isExpand()) {
            // The keys go from the bar into the list it opened, as it is seen, before the card below it.
            QWidget* previous = self->controllingMiniView_->disconnectAllButton();
            for (int row = 0; row < self->controllingListView_->numberOfRows(); ++row)
                if (auto* cell =
                        dynamic_cast<NowDeviceControllerUserCellView*>(self->controllingListView_->rowView(row))) {
                    QWidget::setTabOrder(previous, cell->disconnectButton());
                    previous = cell->disconnectButton();
                }
            StatisticsEvent::report("click_newUI_home_controlled");
            Log::info("详情页-埋点-上报被控卡片展开事件");
        }
    };
    controllingMiniView_->clickDisconnectAllCallBack = [weakPage] {
        if (auto self = weakPage.lock())
            self->disconnectAllControlled();
    };
    controllingListView_ = new ControllingListView(contentView_);
    controllingListView_->delegate = weakAs<NowDeviceCellDelegate>();
    controllingListView_->hide();
    wolFailView_ = NowDeviceTableCell::make<WakeOnLanFailView>(contentView_);
    wolFailView_->delegate = weakAs<NowDeviceCellDelegate>();
    wolFailView_->hide();
    // Tab runs down the page as it is seen: the banner at its top, the card, its actions, then the apps.
    QWidget::setTabOrder(controllingMiniView_->disconnectAllButton(), desktopView_->hoverView());
    QWidget::setTabOrder(desktopView_->hoverView(), desktopView_->fileTransferButton());
    QWidget::setTabOrder(desktopView_->fileTransferButton(), desktopView_->moreButton());
    QWidget::setTabOrder(desktopView_->moreButton(), appListView_->appManagerButton());
    layoutContent();
}

void NowDeviceController::bindViewModel() {
    const auto weakPage = weakAs<NowDeviceController>();
    viewModel_->dataErrorHandler = [](const Error& error) {
        showErrorAlert(std::nullopt, std::nullopt, std::nullopt, error, true);
    };
    viewModel_->didFinishHandler = [weakPage] {
        auto self = weakPage.lock();
        if (!self)
            return;
        const auto& device = self->viewModel_->currentDevice;
        self->controllingMiniView_->deviceModel = device;
        self->controllingMiniView_->updateControlledInfo();
        // A new list for every reload: its rows follow the fresh controllers.
        const bool wasShown = self->controllingListView_->parentWidget() != nullptr &&
                              std::find(self->preDisplayPartViews_.begin(), self->preDisplayPartViews_.end(),
                                        self->controllingListView_) != self->preDisplayPartViews_.end();
        auto* fresh = new ControllingListView(self->contentView_);
        fresh->delegate = self->weakAs<NowDeviceCellDelegate>();
        fresh->setDeviceModel(device);
        fresh->hide();
        if (wasShown) {
            std::replace(self->preDisplayPartViews_.begin(), self->preDisplayPartViews_.end(),
                         static_cast<QWidget*>(self->controllingListView_), static_cast<QWidget*>(fresh));
            fresh->show();
        }
        self->controllingListView_->hide();
        self->controllingListView_->deleteLater();
        self->controllingListView_ = fresh;
        self->refreshTopZone();
        self->desktopView_->update(device);
    };
    viewModel_->fetchedAppFinishHandler = [weakPage] {
        auto self = weakPage.lock();
        if (!self)
            return;
        const auto& device = self->viewModel_->currentDevice;
        const bool offline = device && device->status.wrappedValue == DeviceStatus::disconnected;
        self->appListView_->update(self->viewModel_->appDataSource, offline);
        auto& guide = KeyValueStorageManager::shared().showGuideForFirstPinApp;
        // A device that already has pinned applications counts as having seen the first-use notice.
        if (!self->viewModel_->appDataSource.empty() && !guide.get())
            guide.set(true);
        self->layoutContent();
    };
    viewModel_->wakeOnLanResult = [weakPage](WakeOnLanResultType type, const std::optional<Error>& error) {
        if (auto self = weakPage.lock())
            self->showWakeOnLanAlert(type, error);
    };
    viewModel_->wakeOnLanCountdownResult = [weakPage](const std::string& text) {
        if (auto self = weakPage.lock())
            self->desktopView_->setWakeOnLanCountdownText(text);
    };
    deviceToken_ =
        NotificationCenter::defaultCenter().observe(NotificationName::homeUpdateCurrentDeviceNotification, nullptr,
                                                    &DispatchQueue::main(), [weakPage](const Notification&) {
                                                        if (auto self = weakPage.lock())
                                                            self->currentDeviceDidUpdate();
                                                    });
}

void NowDeviceController::currentDeviceDidUpdate() {
    const auto fresh = SpiltHomeDeviceData::shared().currentSelectDevice();
    if (!fresh)
        return;
    Log::info("详情页-通知-刷新设备信息");
    const auto& shown = viewModel_->currentDevice;
    if (!shown || fresh->deviceID != shown->deviceID)
        return;
    // The menu's items depend on the connected state: a change closes it.
    if (fresh->status.wrappedValue != shown->status.wrappedValue) {
        // A copy: closing the menu erases the registry's entry.
        if (const auto* entry = popup(moreMenuTag); entry && entry->kind == SpiltHomePopupRegistry::Kind::menu)
            dismissPopupItem(SpiltHomePopupRegistry::Entry(*entry));
    }
    viewModel_->reloadDevice(fresh);
}

void NowDeviceController::reloadData() {
    const auto& device = SpiltHomeDeviceData::shared().currentSelectDevice();
    if (!device)
        return;
    if (!isViewLoaded())
        (void)view();
    scrollView_->show();
    viewModel_->reloadDevice(device);
    if (std::exchange(recoverOnReload_, false))
        viewModel_->recoverWakeOnLanCountdown();
}

void NowDeviceController::receivePopupEvent(const SpiltHomeEvent& event) {
    if (event.code != SpiltHomeEvent::sheetClosing)
        return;
    const auto* sheet = std::any_cast<Ruvane::ViewController*>(&event.value);
    if (!sheet || !*sheet)
        return;
    for (const auto& entry : currentPopup().entries()) {
        const auto* held = std::any_cast<std::weak_ptr<Ruvane::ViewController>>(&entry.object);
        if (!held || held->lock().get() != *sheet || !entry.tag)
            continue;
        const long tag = *entry.tag;
        if (tag >= renameDeviceTag && tag <= manageAppTag)
            dismissPopup(tag);
        return;
    }
}

void NowDeviceController::clearPopups() {
    // Closing a menu drops its entry from the registry at once: walk a copy.
    const auto entries = currentPopup().entries();
    for (const auto& entry : entries)
        dismissPopupItem(entry);
    SpiltHomeBaseViewController::clearPopups();
}

void NowDeviceController::refreshTopZone() {
    if (currentMoreMenu_)
        currentMoreMenu_->close();
    currentMoreMenu_.clear();
    std::vector<QWidget*> wanted;
    switch (viewModel_->topZoneDisplayTpe) {
    case NowDeviceHomeHeaderType::controller:
        wanted = {controllingMiniView_, controllingListView_};
        break;
    case NowDeviceHomeHeaderType::wakeOnFail:
        wanted = {wolFailView_};
        break;
    case NowDeviceHomeHeaderType::none:
        break;
    }
    if (wanted != preDisplayPartViews_) {
        for (auto* old : preDisplayPartViews_)
            old->hide();
        for (auto* part : wanted)
            part->show();
        preDisplayPartViews_ = wanted;
    }
    layoutContent();
}

void NowDeviceController::updateControllingListHeight(bool animated) {
    if (std::find(preDisplayPartViews_.begin(), preDisplayPartViews_.end(), controllingListView_) ==
        preDisplayPartViews_.end())
        return;
    if (!animated) {
        layoutContent();
        return;
    }
    // A new expand or collapse starts from wherever the running one has got to.
    if (listAnimation_)
        listAnimation_->stop();
    const ContentFrames frames = contentFrames();
    auto* group = new QParallelAnimationGroup(contentView_);
    for (const auto& [part, frame] : frames.parts) {
        if (part->geometry() == frame)
            continue;
        auto* move = new QPropertyAnimation(part, "geometry", group);
        move->setDuration(kListAnimationMilliseconds);
        move->setStartValue(part->geometry());
        move->setEndValue(frame);
        group->addAnimation(move);
    }
    // Room for the taller of the two states while the parts move.
    contentView_->resize(frames.contentSize.width(), std::max(frames.contentSize.height(), contentView_->height()));
    listAnimation_ = group;
    const auto weakPage = weakAs<NowDeviceController>();
    QObject::connect(group, &QAbstractAnimation::finished, contentView_, [weakPage, group] {
        auto self = weakPage.lock();
        if (self && self->listAnimation_ == group)
            self->applyFrames(self->contentFrames());
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

NowDeviceController::ContentFrames NowDeviceController::contentFrames() const {
    ContentFrames frames;
    const int width = scrollView_->viewport()->width();
    int y = kTopMargin;
    QRect previous;
    bool first = true;
    for (auto* part : preDisplayPartViews_) {
        int height = part->sizeHint().height();
        int top = first ? kTopMargin : previous.bottom() + 1 + kGap;
        if (part == controllingListView_) {
            top = first ? kTopMargin : previous.bottom() + 1;
            height = controllingMiniView_->isExpand() ? int(controllingListView_->contentHeight()) : 0;
        } else if (part == wolFailView_) {
            height = int(WakeOnLanFailView::kHeight);
        } else if (part == controllingMiniView_) {
            height = kControllingBarHeight;
        }
        previous = QRect(0, top, width, height);
        first = false;
        frames.parts.emplace_back(part, previous);
    }
    if (!frames.parts.empty())
        y = previous.top() + previous.height() + kGap;
    frames.parts.emplace_back(desktopView_, QRect(0, y, width, kCardHeight));
    y += kCardHeight + kTopMargin;
    const int appsHeight = std::max(kAppListMinimumHeight, appListView_->sizeHint().height());
    const int contentHeight = std::max(y + appsHeight, scrollView_->viewport()->height());
    frames.parts.emplace_back(appListView_, QRect(0, y, width, contentHeight - y));
    frames.contentSize = QSize(width, contentHeight);
    return frames;
}

void NowDeviceController::applyFrames(const ContentFrames& frames) {
    for (const auto& [part, frame] : frames.parts)
        part->setGeometry(frame);
    contentView_->resize(frames.contentSize);
}

void NowDeviceController::layoutContent() {
    if (!scrollView_)
        return;
    // A layout pass puts everything where it belongs at once.
    if (listAnimation_) {
        auto* running = listAnimation_.data();
        listAnimation_.clear();
        running->stop();
    }
    const QSize page = view()->size();
    scrollView_->setGeometry(0, 0, page.width(), page.height());
    applyFrames(contentFrames());
}

void NowDeviceController::showMoreMenu(QWidget* card) {
    if (!card || !card->parentWidget())
        return;
    // The card's frame origin is its bottom-left corner: the menu hangs from the card's bottom edge.
    const int pageHeight = view()->height();
    const QPoint cardBottom = card->parentWidget()->mapTo(view(), card->geometry().bottomLeft() + QPoint(0, 1));
    const auto at = NowDeviceMenuRules::moreMenuLocation(double(pageHeight - cardBottom.y()));
    auto* menu = new NowDeviceMoreMenu(QString(), view());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popupTag = moreMenuTag;
    menu->actionDelegate = weakAs<NowDeviceMenuDelegate>();
    if (const auto& device = viewModel_->currentDevice) {
        menu->deviceStatus = device->localStatus;
        menu->updateStatusItems();
        menu->canWakeOnLan = device->supportWOL == true;
        menu->updateStatusItems();
        menu->canDelete = SpiltHomeDeviceData::shared().isDeviceFree(*device);
        menu->updateDeleteItem();
    }
    currentMoreMenu_ = menu;
    const auto weakPage = weakAs<NowDeviceController>();
    QObject::connect(menu, &QMenu::aboutToHide, view(), [weakPage, menu] {
        if (auto self = weakPage.lock())
            self->menuDidClose(*menu);
    });
    menuWillOpen(*menu);
    menu->popup(view()->mapToGlobal(QPoint(int(at.x), int(pageHeight - at.y))));
}

NowDeviceMoreMenu* NowDeviceController::currentMoreMenu() const {
    return currentMoreMenu_;
}

void NowDeviceController::menuWillOpen(NowDeviceMoreMenu& menu) {
    if (menu.popupTag == moreMenuTag)
        currentPopup().append(
            {SpiltHomePopupRegistry::Kind::menu, moreMenuTag, QPointer<QMenu>(static_cast<QMenu*>(&menu))});
}

void NowDeviceController::menuDidClose(NowDeviceMoreMenu& menu) {
    if (menu.popupTag == moreMenuTag)
        dismissPopup(moreMenuTag);
}
