/*
 * Keeps the remote picture, the input view above it and the scroll area in step when the frame
 * size, render mode, window size or full-screen state changes. A new frame size arrives as a
 * notification in pixels, is turned into points and, in render mode 1, resizes the scrolled
 * document and the window. Such changes then lead to one step that turns the scroll position into
 * a touch offset for the input view and a translation for the engine's view. Those two have to
 * agree, or clicks would land beside the picture they point at.
 */
#include "Bridge/StreamerManager.h"
#include "Bridge/StreamerViewContainer.h"
#include "Common/Common/AppInfo.h"
#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Log/Log.h"
#include "Common/UI/BaseView.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/Model/ScreenSourceModel.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewController/RemoteFrameCustomScrollView.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/Window/ControlDeviceWindow.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlDevice/Window/ControlWindowGeometry.h"
#include "Module/ControlEvent/View/ControlEventView.h"
#include "Module/UIStyleSheet/UIAdaptor+Qt.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"

#include <QScrollBar>
#include <QWindow>

using ControlWindowGeometry::text;

// Registers at most once. The flag is set only after the view and the window controller are both
// there, so a call that comes too early does nothing and can be repeated later.
void ControlDeviceViewController::addNotification() {
    if (observersAdded_ || !isViewLoaded())
        return;
    auto* controller = windowController();
    if (!controller)
        return;
    observersAdded_ = true;
    // The page keeps these observers itself, so a strong capture would keep the page alive through
    // its own list. The callbacks lock the weak pointer and give up when the page is gone.
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    auto self = [weak] { return std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock()); };
    auto& center = NotificationCenter::defaultCenter();
    const void* window = static_cast<const QWidget*>(controller->window());
    observerNotifications_.push_back(
        center.observe("remoteFrameSizeDidChange", window, &DispatchQueue::main(), [self](const Notification& note) {
            auto page = self();
            if (!page || !page->windowController())
                return;
            if (const auto* size = note.info<ScreenSize>("size"))
                page->remoteFrameSizeDidChange({double(size->width), double(size->height)});
        }));
    observerNotifications_.push_back(
        center.observe("cleanControlMouse", nullptr, &DispatchQueue::main(), [self](const Notification&) {
            if (auto page = self(); page && page->controlEventView_)
                page->controlEventView_->setCursorType(std::nullopt);
        }));
}

// ---- Render mode --------------------------------------------------------------------------------------------------

void ControlDeviceViewController::setScrollView(int renderMode) {
    if (!scrollView_ || !controlEventView_)
        return;
    // Mode 0 needs no scroll area; other values show it. Both branches put the input view back
    // below the floating ball and drop the scroller insets, since those of the former mode no
    // longer hold.
    scrollView_->setVisible(renderMode != 0);
    if (scrollView_->isHidden()) {
        // takeWidget hands the document over instead of deleting it, so the member refers to it
        // until the scrolled mode puts it back.
        if (scrollView_->widget())
            scrollEmptyView_ = scrollView_->takeWidget();
        insertBelowFloatingBall(controlEventView_);
        Log::info("controlEventView-布局变化-用户设置-自适应");
        updateLayoutForControlEventView(0, 0);
    } else {
        insertBelowFloatingBall(controlEventView_);
        Log::info("controlEventView-布局变化-用户设置-原始分");
        updateLayoutForControlEventView(0, 0);
        if (scrollView_->widget() != scrollEmptyView_.data()) {
            scrollView_->setWidget(scrollEmptyView_);
            // The scroll area fills its document's background, which would cover the picture behind it.
            scrollEmptyView_->setAutoFillBackground(false);
        }
    }
}

void ControlDeviceViewController::renderForMode() {
    auto* controller = windowController();
    auto* config = customVideoConfig();
    if (!controller || !controller->connectManager() || !config)
        return;
    auto& manager = *controller->connectManager();
    // The scroll position's translation stays with the engine's view; scaled to fit, the picture would be drawn
    // that far down, its bottom cut.
    if (config->renderMode != 1) {
        auto window = manager.containerWindowController();
        if (auto* container = window ? window->renderContainer() : nullptr)
            StreamerManager::share().setTransformFor(*container, manager.connectionHandle(), 1, 1, 0, 0, 0, 0);
    }
    // The engine takes a mode's scaling when its render starts.
    manager.stopVideoRender();
    manager.startVideoRender();
    // Runs last so that the touch offset, and in the scrolled mode the translation, are set again
    // for the new mode after the reset above.
    scrollViewDidScroll();
}

// Bottom and right are signed offsets from the page's edges: a 15 point scroller on the right
// comes in as -15, and 0 reaches the edge. The top is the title bar's height in a window and 0 in
// full screen, so isInFullScreen has to be current before the call.
void ControlDeviceViewController::updateLayoutForControlEventView(double bottom, double right) {
    inputTop_ = isInFullScreen ? 0 : kTitleBarHeight;
    inputBottom_ = bottom;
    inputRight_ = right;
    Log::info(std::string(isInFullScreen ? "controlEventView-处理-全屏-right:" : "controlEventView-处理-小屏-right:") +
              text(right) + ",bottom:" + text(bottom) + ",top:" + text(inputTop_));
    layoutPage();
}

// Tells how much room the scroll bars take from an area, by default the scroll view's present
// size. Thickness comes from the size hints, not the bars' current geometry, so it is known for a
// bar that is not on show. Without a visible scroll view holding a document the answer is zero.
Ruvane::Size ControlDeviceViewController::scrollerAllowance(std::optional<Ruvane::Size> area) const {
    if (!scrollView_ || scrollView_->isHidden() || !scrollView_->widget())
        return {};
    const QSize document = scrollView_->widget()->size();
    const Ruvane::Size bars{double(scrollView_->verticalScrollBar()->sizeHint().width()),
                            double(scrollView_->horizontalScrollBar()->sizeHint().height())};
    const Ruvane::Size within =
        area.value_or(Ruvane::Size{double(scrollView_->width()), double(scrollView_->height())});
    return ControlWindowGeometry::scrollersFor(within, {double(document.width()), double(document.height())}, bars);
}

// Takes positive scroller sizes and passes them on as negative insets: 15 wide and 0 high becomes
// right -15 and bottom 0, which keeps the input view off the bars. In modes other than 1 the call
// does nothing.
void ControlDeviceViewController::updateScrollControlEventView(Ruvane::Size scroller) {
    auto* config = customVideoConfig();
    if (!config || config->renderMode != 1 || !controlEventView_ || !controlEventView_->parentWidget() ||
        !scrollView_ || !scrollView_->widget())
        return;
    Log::info("controlEventView-布局变化-滑条更新-底部：" + text(-scroller.height) + "-右边：" + text(-scroller.width));
    updateLayoutForControlEventView(-scroller.height, -scroller.width);
}

// Can be called without a document: the clip is then empty, and the placement rule decides from
// the mode, taken as 0 when there is no configuration.
void ControlDeviceViewController::scrollViewDidScroll() {
    auto* config = customVideoConfig();
    const bool hasDocument = scrollView_ && scrollView_->widget() && !scrollView_->isHidden();
    const int renderMode = config ? int(config->renderMode) : 0;
    Ruvane::Rect clip;
    double documentHeight = 0;
    if (hasDocument) {
        const QWidget* document = scrollView_->widget();
        documentHeight = document->height();
        // The visible part from the scroll view's own size: while it is being resized its viewport can still
        // have the old one.
        const Ruvane::Size bars = scrollerAllowance();
        // Our rules count y from the document's bottom edge; the toolkit scrolls from its top.
        const double visibleHeight = std::min<double>(scrollView_->height() - bars.height, documentHeight);
        // A document narrower than the view is visible whole: in a view 800 wide with a 15 wide
        // bar, a 500 wide document gives 500, not 785.
        const double visibleWidth = std::min<double>(scrollView_->width() - bars.width, document->width());
        // The clip's y is the distance from the document's bottom to the lower edge of the visible
        // part. For a document 1000 high with 600 visible, scroll value 100 gives 300, and the end
        // of the range, 400, gives 0.
        clip = {double(scrollView_->horizontalScrollBar()->value()),
                documentHeight - visibleHeight - scrollView_->verticalScrollBar()->value(), visibleWidth,
                visibleHeight};
    }
    const auto placement =
        ControlWindowGeometry::scrollPlacement(renderMode, hasDocument, clip, documentHeight, backingScaleFactor());
    // Set ahead of the return below, so a mode that asks for no transform still replaces the old
    // touch offset.
    if (controlEventView_)
        controlEventView_->setOfsetForScrollView(QPointF(placement.touchOffset.x, placement.touchOffset.y));
    if (!placement.setsTransform)
        return;
    Log::info("scrollViewDidScroll: offsetX:" + text(placement.translation.x) +
              ",offsetY:" + text(placement.translation.y) + ",touchOffsetY:" + text(placement.touchOffset.y));
    auto* controller = windowController();
    if (!controller || !controller->connectManager())
        return;
    auto window = controller->connectManager()->containerWindowController();
    if (auto* container = window ? window->renderContainer() : nullptr)
        StreamerManager::share().setTransformFor(*container, controller->connectManager()->connectionHandle(), 1, 1,
                                                 float(placement.translation.x), float(placement.translation.y), 0, 0);
}

// ---- Frame size ---------------------------------------------------------------------------------------------------

void ControlDeviceViewController::remoteFrameSizeDidChange(Ruvane::Size pixels) {
    auto* controller = windowController();
    if (!controller)
        return;
    // Frames arrive in pixels while widgets are sized in points: 3840 by 2160 at scale 2 becomes
    // 1920 by 1080.
    const double scale = backingScaleFactor();
    const Ruvane::Size points{pixels.width / scale, pixels.height / scale};
    Log::info("控制页-画面回调变化-大小:" + text(pixels) + "-缩放比:" + text(scale) + "-换算后大小:" + text(points));
    localMouse_.currentFrameSize = points;
    Log::info("控制页-画面回调变化-鼠标-换算大小-保留用户视频大小-" + text(points));
    // Kept aside because the block below clears the flag, while the scrolled-mode part still has
    // to tell the controller whether this was the first frame.
    const bool wasFirstDisplay = isFirstDisplay;
    if (isFirstDisplay) {
        Log::info("控制页-画面回调变化-初次执行窗口跟视图的处理");
        clearWallpaper();
        Log::info("setRemoteFrameSize，收到Steamer的大小，初次连接触发的");
        controller->setRemoteFrameSize(points, true, true);
        controller->calRemoteFrameSize(true);
        isFirstDisplay = false;
    }
    auto* config = customVideoConfig();
    if (!config || config->renderMode != 1)
        return;
    QWidget* document = scrollView_ ? scrollView_->widget() : nullptr;
    const Ruvane::Size current =
        document ? Ruvane::Size{double(document->width()), double(document->height())} : Ruvane::Size{};
    Log::info("控制页-画面回调变化-原始分辨率-当前内容大小:" + text(current) + "，要求大小:" + text(points));
    // The document has whole-number sizes, so the wanted size is rounded the same way before
    // comparing: 2731 pixels at scale 2 is 1365.5 points and matches 1366. Comparing unrounded
    // values would redo the work for a repeated size. With no document the window is still
    // updated.
    if (document && current == Ruvane::Size{std::round(points.width), std::round(points.height)})
        return;
    Log::info("控制页-画面回调变化-原始分辨率-前后有区别，需要变化");
    if (document)
        document->resize(int(std::lround(points.width)), int(std::lround(points.height)));
    controller->setRemoteFrameSize(points, wasFirstDisplay, true);
    controller->calRemoteFrameSize(true);
    scrollViewDidScroll();
}

// ---- Full screen and resize ---------------------------------------------------------------------------------------

void ControlDeviceViewController::windowWillEnterFullScreen() {
    isInFullScreen = true;
    DataEvent("fullscreen");
    Log::info("controlEventView-布局变化-进入全屏");
    updateLayoutForControlEventView(0, 0);
    scrollViewDidScroll();
}

void ControlDeviceViewController::windowWillExitFullScreen() {
    isInFullScreen = false;
    hideFloatingBall();
    DataEvent("exit_fullscreen");
    Log::info("controlEventView-布局变化-退出全屏");
    updateLayoutForControlEventView(0, 0);
    scrollViewDidScroll();
}

void ControlDeviceViewController::windowDidResize() {
    resetStateInfoLayout(isInFullScreen);
    loadWallpaper();
    scrollViewDidScroll();
    hideConnectStateInfo();
    localMouse_.isControlOpenMenu = false;
    // While needHandleUserUnlockGameMode is set the floating ball's action is not marked as due,
    // so a resize does not undo the user's leaving of game mode.
    if (!localMouse_.needHandleUserUnlockGameMode)
        localMouse_.needHandleFloatingBallAction = true;
}

void ControlDeviceViewController::resetStateInfoLayout(bool isFull) {
    auto* controller = windowController();
    if (!controller || !connectStateInfo_)
        return;
    const double cx = controller->connectStateCenter().x;
    const double left = ControlWindowGeometry::statePanelLeft(cx);
    connectStateInfoTopIcon_->move(int(cx - 10), 44);
    std::optional<UIAdaptor::ScreenFacts> facts;
    if (isFull) {
        // In full screen the panel's top depends on the screen, so without one the panel keeps its
        // place, though the arrow has already been moved.
        const QScreen* screen = controller->window() ? controller->window()->screen() : nullptr;
        if (!screen)
            return;
        facts = UIAdaptorQt::screenFacts(screen);
    }
    const double top = ControlWindowGeometry::statePanelTop(isFull, facts);
    if (isFull)
        Log::info("resetStateInfoLayout view:" + text(Ruvane::Size{double(view()->width()), double(view()->height())}) +
                  " top:" + text(facts->safeAreaTopInset) +
                  " menuIsVisible:" + (facts->menuBarVisible ? "true" : "false") + " menu:" + text(top - 47));
    connectStateInfo_->setGeometry(int(left), int(top),
                                   int(ControlWindowGeometry::statePanelWidth(AppInfo::isOversea())),
                                   connectStateInfo_->height());
}

// Works as a one-shot request: the flag is cleared before the session is checked, so a call with
// no session or no current screen uses it up.
void ControlDeviceViewController::updateWindowSizeIfNeed() {
    if (!needUpdateWindowSize)
        return;
    needUpdateWindowSize = false;
    // The resolution the session asks of the screen on show, the one the menu's refresh keeps.
    auto* controller = windowController();
    const auto manager = controller ? controller->connectManager() : nullptr;
    if (!manager || !manager->currentScreenInfo)
        return;
    const Ruvane::Size resolution{double(manager->currentScreenInfo->configWidth),
                                  double(manager->currentScreenInfo->configHeight)};
    if (resolution.width == 0 && resolution.height == 0)
        return;
    Log::info("控制页-按需按照当前选中分辨率更新窗口大小 " + text(resolution));
    localMouse_.currentResolutionSize = resolution;
    controller->calWindowsWhenChooseResolution(resolution);
}
