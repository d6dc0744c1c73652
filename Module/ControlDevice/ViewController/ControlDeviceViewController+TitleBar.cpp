/*
 * Builds and runs the views laid over the control page: the title bar with its screen tabs, the
 * recording tip with its button, and the connection state panel with its arrow. Installation
 * creates the first two and wires their callbacks; a single layout pass then positions whichever
 * views exist and runs again before a tip is shown. Clicks in the title bar come back as
 * notifications, which are matched against this page's window. Tip and tab calls made before
 * installation do nothing, or report null, false or zero.
 */
#include "Common/Common/AppInfo.h"
#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Log/Log.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/ToastLevel.h"
#include "Module/ControlDevice/Model/ControlStateInfoModel.h"
#include "Module/ControlDevice/View/NetDetail/NetDetailView.h"
#include "Module/ControlDevice/View/StateDetail/ControlStateDetailView.h"
#include "Module/ControlDevice/ViewController/ControlDevicePageViews.h"
#include "Module/ControlDevice/ViewController/ControlDeviceTopViewController.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlSessionAnalytics.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/Window/ControlDeviceWindow.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlDevice/Window/ControlWindowGeometry.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Resources/AssetImage.h"
#include "Ruvane/ImageView.h"

#include <QCheckBox>
#include <QEvent>

namespace {

constexpr double kTitleBarToastSeconds = 1;
constexpr double kToastOffset = 80;

} // namespace

// The widgets get Qt parents, the strip or the page's view, which delete them; pageViews_ keeps
// pointers to them for later calls. It is created first because the callbacks and the layout read
// it.
void ControlDeviceViewController::installSecondPartViews() {
    pageViews_ = std::make_unique<ControlDevicePageViews>();
    auto& strip = controlTitleBarController();
    auto* bar = new ControlDeviceTitleBar(strip.view());
    bar->moveableView = strip.moveableView();
    bar->setCanMoveWindow(false);
    bar->show();
    pageViews_->titleBar = bar;

    QWidget* root = view();
    if (connectStateInfoTopIcon_) {
        auto* arrow = new Ruvane::ImageView(assetImage("nav_menu_top_rectangle"), connectStateInfoTopIcon_);
        const QSize size = arrow->sizeHint();
        // The holder takes the arrow's natural size, so the picture is neither cut nor stretched.
        connectStateInfoTopIcon_->resize(size);
        arrow->setGeometry(0, 0, size.width(), size.height());
    }

    // These callbacks are stored in views and observers that the page holds. Capturing the page
    // strongly would form a cycle that keeps it from being freed, so they lock a weak pointer when
    // they run.
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    auto self = [weak] { return std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock()); };
    // New tabs move the signal icon; an open state panel and its arrow follow it.
    bar->onTabConfigurationChanged = [self] {
        auto page = self();
        if (!page || !page->connectStateInfo_ || page->connectStateInfo_->isHidden())
            return;
        if (auto* controller = page->windowController())
            page->resetStateInfoLayout(controller->isFullScreen);
    };
    auto* tipButton = new RecordTipButton(root);
    auto* tipView = new RecordTipView(root);
    tipButton->hide();
    tipView->hide();
    pageViews_->recordTipButton = tipButton;
    pageViews_->recordTipView = tipView;
    // Closing also zeroes the time stamp in the session's model; hiding the views alone would
    // leave the old stamp there.
    tipView->closeAction = [self] {
        auto page = self();
        if (!page)
            return;
        if (auto* controller = page->windowController(); controller && controller->connectManager())
            controller->connectManager()->controlStreamerModel().recordTip().diplayTipContinueShowTimeStamp = 0;
        page->hideRecordTip();
        // As on leaving the tip: after the user left game mode with the keys, the next move must not bring it back.
        if (!page->localMouse().needHandleUserUnlockGameMode)
            page->localMouse().needHandleRecordTipAction = true;
    };
    tipView->notRemindAction = [self] {
        auto page = self();
        if (!page || !page->pageViews_->recordTipView)
            return;
        // A tip is recorded by its text, which is read back from the label on show; an empty label
        // records nothing.
        const std::string sentence = page->pageViews_->recordTipView->tipText()->stringValue().toStdString();
        auto* controller = page->windowController();
        if (!sentence.empty() && controller && controller->connectManager())
            controller->connectManager()->controlStreamerModel().recordTip().recordDisplayText(sentence);
    };
    // The button and the tip share these two handlers, so the pointer is treated alike over both.
    // Entering gives the user the system cursor to click with; leaving marks the tip action as
    // due, unless the user has left game mode with the keys.
    auto release = [self] {
        if (auto page = self())
            page->useSystemCursor();
    };
    auto ended = [self] {
        if (auto page = self(); page && !page->localMouse().needHandleUserUnlockGameMode)
            page->localMouse().needHandleRecordTipAction = true;
    };
    tipButton->enterButton = release;
    tipView->enterButton = release;
    tipButton->exitButton = ended;
    tipView->exitButton = ended;

    // The title bar posts these with its window; other windows' posts are not ours.
    auto& center = NotificationCenter::defaultCenter();
    observerNotifications_.push_back(
        center.observe("didClickConnectStateView", nullptr, &DispatchQueue::main(), [self](const Notification& note) {
            if (auto page = self(); page && page->isViewLoaded() && note.object == page->view()->window())
                page->toggleConnectStateInfo();
        }));
    observerNotifications_.push_back(center.observe(
        "hideAllControlSecondaryMenu", nullptr, &DispatchQueue::main(), [self](const Notification& note) {
            if (auto page = self(); page && page->isViewLoaded() && note.object == page->view()->window()) {
                page->hideConnectStateInfo();
                page->localMouse_.isControlOpenMenu = false;
                if (!page->localMouse_.needHandleUserUnlockGameMode)
                    page->localMouse_.needHandleFloatingBallAction = true;
                page->noActionForFloatingBall();
            }
        }));
}

// Positions whichever views exist, so it can run before the unlock bar and guide have been made
// and again afterwards. Several sizes come from the current size hints, so texts have to be set
// before the call.
void ControlDeviceViewController::layoutSecondPartViews() {
    if (!pageViews_)
        return;
    QWidget* root = view();
    const int width = root->width();
    const int height = root->height();
    auto& strip = controlTitleBarController();
    if (auto& bar = pageViews_->titleBar) {
        const QWidget* area = strip.titleBarArea();
        const int left =
            area ? area->x()
                 : int(ControlDeviceTopViewController::kButtonsLeft + ControlDeviceTopViewController::kButtonsWidth +
                       ControlDeviceTopViewController::kTitleBarGap);
        // The bar starts one overhang further left and is one overhang wider, which leaves its
        // right edge on the strip's. With a strip 1000 wide, left 200 and an overhang of 10, it
        // starts at 190, is 810 wide and ends at 1000. The max keeps a narrow strip from giving a
        // negative width.
        bar->setGeometry(left - ControlDeviceTitleBar::kTabOverhang, 0,
                         std::max(0, strip.view()->width() - left) + ControlDeviceTitleBar::kTabOverhang,
                         strip.view()->height());
        bar->calWindowTabViewSize();
        bar->raise();
    }
    // On a page 1000 wide the button spans 895 to 945 across and 55 to 105 down.
    if (auto& button = pageViews_->recordTipButton)
        button->setGeometry(width - 55 - 50, 55, 50, 50);
    if (auto& tip = pageViews_->recordTipView) {
        const QSize size = tip->sizeHint();
        // The bubble's top, not its pointer's, is 9 below the icon.
        tip->setGeometry(width - 45 - RecordTipView::kWidth, 55 + 50 + 9 - RecordTipView::kTopOverhang,
                         RecordTipView::kWidth, size.height());
    }
    if (auto& bar = pageViews_->unlockBarView) {
        const QSize size = bar->sizeHint();
        // The bar's bottom sits at 84 percent of the page's height: on a page 1000 high it covers
        // 792 to 840.
        const int bottom = int(height * 0.84);
        bar->setGeometry((width - size.width()) / 2, bottom - 48, size.width(), 48);
    }
    if (auto& guide = pageViews_->unlockGuideView) {
        const QSize size = guide->sizeHint();
        guide->setGeometry((width - size.width()) / 2, 64, size.width(), 48);
    }
    if (pageViews_->silentUpgradeLoading)
        updateSilentUpgradeLoadingLayout(isInFullScreen);
    if (auto& toast = pageViews_->topToast) {
        const QSize size = toast->sizeHint();
        toast->setGeometry((width - size.width()) / 2, 64, size.width(), 48);
    }
    if (auto& toast = pageViews_->noSupportRealColorToast) {
        const QSize size = toast->sizeHint();
        toast->setGeometry((width - size.width()) / 2, 64, size.width(), 48);
    }
}

bool ControlDeviceViewController::isRecordTipButtonVisible() const {
    // isHidden looks at the widget's own state; isVisible would also be false while a parent is
    // hidden.
    return pageViews_ && pageViews_->recordTipButton && !pageViews_->recordTipButton->isHidden();
}

bool ControlDeviceViewController::isRecordTipViewVisible() const {
    return pageViews_ && pageViews_->recordTipView && !pageViews_->recordTipView->isHidden();
}

void ControlDeviceViewController::hideRecordTip() {
    if (!pageViews_)
        return;
    if (pageViews_->recordTipView)
        pageViews_->recordTipView->hide();
    if (pageViews_->recordTipButton)
        pageViews_->recordTipButton->hide();
}

// The text goes in before the layout, because the tip's height comes from its size hint. The
// checkbox is cleared so that a tick made on an earlier tip does not carry over, and raising the
// tip last puts it above the button.
void ControlDeviceViewController::showRecordTip(const std::string& iconName, const std::string& sentence) {
    if (!pageViews_ || !pageViews_->recordTipButton || !pageViews_->recordTipView)
        return;
    pageViews_->recordTipButton->setIconName(iconName);
    pageViews_->recordTipView->tipText()->setStringValue(QString::fromStdString(sentence));
    pageViews_->recordTipView->checkboxButton()->setChecked(false);
    layoutSecondPartViews();
    pageViews_->recordTipButton->show();
    pageViews_->recordTipView->show();
    pageViews_->recordTipButton->raise();
    pageViews_->recordTipView->raise();
}

ControlDeviceTitleBar* ControlDeviceViewController::titleBar() const {
    return pageViews_ ? pageViews_->titleBar.data() : nullptr;
}

QWidget* ControlDeviceViewController::recordTipButton() const {
    return pageViews_ ? pageViews_->recordTipButton.data() : nullptr;
}

QWidget* ControlDeviceViewController::recordTipView() const {
    return pageViews_ ? pageViews_->recordTipView.data() : nullptr;
}

void ControlDeviceViewController::showTitleBarToast(const std::string& text) {
    if (isViewLoaded())
        myToast().showToast(QString::fromStdString(text), std::nullopt, view(), true, ToastLevel::noIcon,
                            kTitleBarToastSeconds, kToastOffset, true);
}

void ControlDeviceViewController::toggleConnectStateInfo() {
    if (!connectStateInfo_ || !pageViews_)
        return;
    localMouse_.isControlOpenMenu = false;
    if (!localMouse_.needHandleUserUnlockGameMode)
        localMouse_.needHandleFloatingBallAction = true;
    noActionForFloatingBall();
    // Read before setVisible and reused below, so the arrow, the notification and the title bar
    // follow the same decision.
    const bool show = connectStateInfo_->isHidden();
    connectStateInfo_->setVisible(show);
    if (connectStateInfoTopIcon_)
        connectStateInfoTopIcon_->setVisible(show);
    auto* bar = titleBar();
    if (!show) {
        NotificationCenter::defaultCenter().post("hideConnectStateView", nullptr);
        if (bar)
            bar->updateActionTypes(true, true);
        return;
    }
    // The height has to be set first: resetStateInfoLayout places the panel and sets its width but
    // keeps whatever height it has.
    connectStateInfo_->resize(int(ControlWindowGeometry::statePanelWidth(AppInfo::isOversea())),
                              connectStateInfo_->sizeHint().height());
    resetStateInfoLayout(isInFullScreen);
    connectStateInfo_->raise();
    if (connectStateInfoTopIcon_)
        connectStateInfoTopIcon_->raise();
    ControlSessionAnalytics::dataEvent("view_statistics_info", {});
    NotificationCenter::defaultCenter().post("showConnectStateView", nullptr);
    if (bar)
        bar->updateActionTypes(false, true);
}

void ControlDeviceViewController::bindStatistics(const ControlStateInfoModel& model, bool showNetDetail) {
    // The state panel and the net detail view are stored as more general widgets, so the casts
    // pick them out and skip a null pointer or another type. Sizes are taken after bind, since new
    // values can change the size hints.
    if (auto* panel = dynamic_cast<ControlStateDetailView*>(connectStateInfo_.data())) {
        panel->bind(model);
        panel->resize(int(ControlWindowGeometry::statePanelWidth(AppInfo::isOversea())), panel->sizeHint().height());
    }
    if (auto* detail = dynamic_cast<NetDetailView*>(netDetail_.data())) {
        detail->bind(model);
        detail->setVisible(showNetDetail);
        detail->resize(96, detail->sizeHint().height());
        layoutPage();
    }
    // The bar holds its model weakly, so it is attached here on the first statistics and again
    // once a former model has gone.
    if (auto* bar = titleBar(); bar && bar->model.expired())
        if (auto* controller = windowController(); controller && controller->connectManager()) {
            const auto& manager = controller->connectManager();
            // This shared_ptr points at the manager's member while sharing ownership of the
            // manager. The bar's weak pointer therefore expires together with the manager and does
            // not keep the session alive.
            bar->model = std::shared_ptr<ControlStateInfoModel>(manager, &manager->controlStateInfoModel);
        }
}

void ControlDeviceViewController::configTitleBarTabs(std::int32_t selectedId,
                                                     const std::vector<std::shared_ptr<ScreenSourceModel>>& screens) {
    if (auto* bar = titleBar())
        bar->configViewModel(selectedId, screens);
}

void ControlDeviceViewController::removeMockScreenTab() {
    if (auto* bar = titleBar())
        bar->removeMockScreenTab();
}

void ControlDeviceViewController::collapsePlusButtonContainer() {
    if (auto* bar = titleBar())
        bar->collapsePlusButtonContainer();
}

// Whatever is not a virtual screen counts as physical, so the two numbers add up to the number of
// tabs: two physical tabs and one virtual give {2, 1}.
std::pair<int, int> ControlDeviceViewController::screenTabCounts() const {
    auto* bar = titleBar();
    if (!bar)
        return {0, 0};
    int physical = 0, virtuals = 0;
    for (const auto& cell : bar->windowTabView()->viewModel().cellModels)
        (cell->screenModel->screenType == ScreenSourceModelScreenType::virtualScreen ? virtuals : physical)++;
    return {physical, virtuals};
}
