/*
 * Runs the floating ball and the menu that the ball, the title bar's fixed ball and the screen
 * tabs share. A press on the ball works out a place, then popUpFloatingBallMenu fills the menu's
 * model from the current connection, rebuilds the rows and pops it up. When the menu closes,
 * menuDidClose asks noActionForFloatingBall to settle the ball, which after a delay hands over to
 * parkFloatingBall for the motion to an edge. isMenuVisible_ and the flags in localMouse_ tie
 * these steps together, so the order in which they are set matters.
 */
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/ControlDevice/View/ControlDeviceWindowBinding.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBar.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/FloatingBall/View/FixedFloatingBallView.h"
#include "Module/FloatingBall/View/FloatingBallNSMenu.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

using namespace FloatingBallGeometry;

namespace {

// The parking motion is computed from elapsed time, so this sets how smooth it looks, not how long
// it takes.
constexpr double kAnimationStep = 1.0 / 60;

std::string text(Rect frame) {
    return "(" + std::to_string(int(frame.x)) + "," + std::to_string(int(frame.y)) + "," +
           std::to_string(int(frame.width)) + "," + std::to_string(int(frame.height)) + ")";
}

} // namespace

void ControlDeviceViewController::installFloatingBall() {
    auto* ball = new FloatingBallView(view());
    ball->hide();
    // shared_from_this needs the page to be owned by a shared_ptr already, so this cannot run from
    // the page's constructor.
    ball->delegate = std::dynamic_pointer_cast<ControlDeviceViewController>(shared_from_this());
    ball->animateShowBall();
    floatingBallView_ = ball;
    floatingBall_ = ball;
    ball->raise();
    if (auto* bar = titleBar())
        if (auto* fixed = bar->fixedFloatingBall()) {
            // Held weakly, because an action stored in the title bar's button would otherwise keep
            // the page alive.
            std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
            fixed->clickAction = [weak] {
                if (auto page = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock()))
                    page->userClickFixFloatingBall();
            };
        }
}

// Built on first use, so a caller may set values in the view model before the menu was ever shown.
// The device key and connect type are filled in at that moment only; later calls return the same
// menu untouched. Code that should act only on an existing menu tests floatingBallNSMenu_ instead
// of calling this.
FloatingBallNSMenu& ControlDeviceViewController::floatingBallNSMenu() {
    if (!floatingBallNSMenu_) {
        auto* menu = new FloatingBallNSMenu(isViewLoaded() ? view() : nullptr);
        menu->callBackDelegate = std::dynamic_pointer_cast<ControlDeviceViewController>(shared_from_this());
        std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
        const auto self = [weak] { return std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock()); };
        menu->sendClickAction = [self](const std::string& command) {
            // The full-screen row goes to the window itself, never through the menu's delegate.
            if (auto page = self(); page && command == "toggleFullScreen:")
                page->toggleFullScreen();
        };
        // isMenuVisible_ follows Qt's own signals, so it is kept up whether the menu closes
        // through a pick, the Escape key or a click elsewhere. The menu is also the context
        // object, which ends both connections with it.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [self] {
            if (auto page = self())
                page->menuWillOpen();
        });
        QObject::connect(menu, &QMenu::aboutToHide, menu, [self] {
            if (auto page = self())
                page->menuDidClose();
        });
        auto& model = menu->viewModel();
        model.deviceIdentify = deviceKey();
        if (auto* controller = windowController(); controller && controller->connectManager())
            if (auto room = controller->connectManager()->roomManager())
                model.connectType = room->connectType();
        floatingBallNSMenu_ = menu;
    }
    return *floatingBallNSMenu_;
}

void ControlDeviceViewController::menuWillOpen() {
    isMenuVisible_ = true;
    if (auto* bar = titleBar())
        bar->updateActionTypes(false, false);
}

void ControlDeviceViewController::menuDidClose() {
    // Has to be cleared before noActionForFloatingBall below, which returns at once while the menu
    // counts as visible.
    isMenuVisible_ = false;
    localMouse_.isControlOpenMenu = false;
    // The flag is raised only when no unlocking of game mode by the user is waiting to be handled;
    // the other methods that raise it keep to the same condition.
    if (!localMouse_.needHandleUserUnlockGameMode)
        localMouse_.needHandleFloatingBallAction = true;
    noActionForFloatingBall();
    if (auto* bar = titleBar()) {
        if (auto* fixed = bar->fixedFloatingBall()) {
            // Undoes what userClickFixFloatingBall set when it opened the menu; after a menu
            // opened in another way this has no open state to undo.
            fixed->showMenu = false;
            fixed->updateState(0);
        }
        bar->updateActionTypes(true, false);
    }
}

bool ControlDeviceViewController::isFullScreenOnScreen() const {
    return isInFullScreen && isViewLoaded() && const_cast<ControlDeviceViewController*>(this)->view()->screen();
}

Point ControlDeviceViewController::floatingBallMaxOrigin() {
    if (!isViewLoaded())
        return {};
    return maxOrigin(view()->width(), view()->height(), isFullScreenOnScreen());
}

Point ControlDeviceViewController::floatingBallDragLimit() {
    if (!isViewLoaded())
        return {};
    return dragLimit(view()->width(), view()->height(), isFullScreenOnScreen());
}

void ControlDeviceViewController::moveFloatingBall(double dx, double dy) {
    // The mouse flags are put back even when there is no ball to move.
    localMouse_.isControlOpenMenu = false;
    if (!localMouse_.needHandleUserUnlockGameMode)
        localMouse_.needHandleFloatingBallAction = true;
    if (!floatingBallView_)
        return;
    // From here on the place belongs to the user: showFloatingBall stops returning the ball to the
    // default place, and keepFloatingBallOnPage passes the flag on when the page changes size.
    floatingBallDraggedByUser_ = true;
    floatingBallView_->setOrigin(movedOrigin(floatingBallView_->origin(), dx, dy, floatingBallMaxOrigin()));
    saveFloatingBallPositionForNormal();
}

void ControlDeviceViewController::saveFloatingBallPositionForNormal() {
    // The size test also guards the divisions below, since a page not laid out yet can have width
    // or height 0.
    if (!floatingBallView_ || !isViewLoaded() || view()->width() <= 0 || view()->height() <= 0)
        return;
    const Point at = floatingBallView_->origin();
    // Kept as a share of the page, not in pixels: a ball at x 300 on a page 1200 wide is stored as
    // 0.25.
    floatingBallPositionPersent_ = {at.x / view()->width(), at.y / view()->height()};
    const QSize screen =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().size() : view()->size();
    floatingBallCurrentDirection_ = nearestEdge(floatingBallView_->frameRect(), screen.width(), screen.height());
}

void ControlDeviceViewController::showFloatingBall() {
    if (!floatingBallView_)
        return;
    noteActivity();
    // Only the first showing stores the position it chose. Later showings put an undragged ball
    // back at the default place for the present page size, and a ball the user dragged since the
    // first showing gets neither placement.
    if (!isFirstSetFloatingBallPosition_) {
        isFirstSetFloatingBallPosition_ = true;
        floatingBallView_->setOrigin(defaultOrigin(floatingBallMaxOrigin()));
        saveFloatingBallPositionForNormal();
    } else if (!floatingBallDraggedByUser_) {
        // The page may have changed size while the ball was hidden (another screen, a window in between).
        floatingBallView_->setOrigin(defaultOrigin(floatingBallMaxOrigin()));
    }
    floatingBallView_->show();
    floatingBallView_->raise();
    floatingBallView_->restoreFromEdge();
    floatingBallView_->updateTrackArea();
    if (!hasIdleTimer())
        startTimer();
}

void ControlDeviceViewController::hideFloatingBall() {
    if (!floatingBallView_)
        return;
    floatingBallView_->hide();
    floatingBallView_->restoreFromEdge();
}

void ControlDeviceViewController::cancelFloatingBallMenuTracking() {
    if (floatingBallNSMenu_)
        floatingBallNSMenu_->cancelTrackingWithoutAnimation();
}

// wasHidden is the state before the change, so true means the ball is now wanted. If that happens
// outside full screen, neither branch runs and only an open menu is refreshed.
void ControlDeviceViewController::floatingBallHiddenChanged(bool wasHidden) {
    // Shown again only in full screen; hiding also closes the menu.
    if (wasHidden && isInFullScreen) {
        showFloatingBall();
    } else if (!wasHidden) {
        hideFloatingBall();
        if (floatingBallNSMenu_)
            floatingBallNSMenu_->cancelTrackingWithoutAnimation();
    }
    refreshOpenMenu();
}

void ControlDeviceViewController::floatingBallMouseEntered() {
    useSystemCursor();
}

void ControlDeviceViewController::floatingBallMouseExited() {
    if (!hasIdleTimer())
        startTimer();
    // With the menu open the flag is left alone: the pointer leaves the ball just to reach the
    // menu, and menuDidClose raises the flag afterwards.
    if (!isMenuVisible_ && !localMouse_.needHandleUserUnlockGameMode)
        localMouse_.needHandleFloatingBallAction = true;
}

void ControlDeviceViewController::floatingBallMouseUpOutside() {
    if (!hasIdleTimer())
        startTimer();
}

// Schedules the ball to settle at its nearest edge unless something happens first. It does nothing
// while the menu is open, or while the ball is hidden, in the user's hand or already moving to an
// edge; such a call leaves the number below alone, so a block that is already waiting stays valid
// and relies on its own checks.
void ControlDeviceViewController::noActionForFloatingBall() {
    auto* ball = floatingBallView_.data();
    if (isMenuVisible_ || !ball || ball->isHidden() || ball->userIsAction || ball->floatingBallIsInFixAnimation())
        return;
    const Rect from = ball->frameRect();
    const Point most = floatingBallMaxOrigin();
    const QSize screen =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().size() : view()->size();
    const FloatingBallFixDirection edge = nearestEdge(from, screen.width(), screen.height());
    // Each scheduled block remembers its number, and only the newest may run. If two calls come
    // within the delay and take numbers 1 and 2, block 1 finds 2 in the counter and returns, while
    // block 2 goes on, so the wait in effect restarts with the latest call.
    const std::uint64_t item = ++floatingBallDelayItem_;
    Log::info("恢复-动画准备-" + text(from));
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    DispatchQueue::main().asyncAfter(kParkDelay, [weak, item, edge, from, most] {
        auto page = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock());
        if (!page || page->floatingBallDelayItem_ != item || !page->floatingBallView_)
            return;
        // The state tested before scheduling can change during the delay, so the menu, the user's
        // hand and the running motion are looked at again here, along with a window size change in
        // progress.
        auto* ball = page->floatingBallView_.data();
        if (page->isMenuVisible_) {
            Log::info("恢复-动画前发现用户又点了菜单");
            return;
        }
        if (ball->userIsAction) {
            Log::info("恢复-动画前发现又操作了");
            return;
        }
        if (page->isInChangeWindowSize) {
            Log::info("恢复-动画前发现操作窗口");
            return;
        }
        // The ball already rests at this edge, so there is nothing to move.
        if (ball->currentDirection == edge) {
            Log::info("恢复-动画前发现跟刚才是一样的");
            return;
        }
        if (ball->floatingBallIsInFixAnimation())
            return;
        page->parkFloatingBall(edge, from, most);
    });
}

// Moves the ball to the edge over kParkDuration. The caller must have made sure that the ball
// exists. The target comes from the frame and limits taken when the wait began, while the motion
// itself starts from the frame the ball has now.
void ControlDeviceViewController::parkFloatingBall(FloatingBallFixDirection edge, Rect from, Point most) {
    auto* ball = floatingBallView_.data();
    const Rect target = parkTarget(edge, from, most);
    ball->updateTrackArea();
    // Set until the last step. Meanwhile noActionForFloatingBall, keepFloatingBallOnPage and
    // popUpFloatingBallMenu return early, so they neither start a second motion nor open the menu
    // at a moving ball.
    ball->setFloatingBallIsInFixAnimation(true);
    Log::info("恢复-动画开始执行-" + text(from) + "-" + text(target) + "-" + std::to_string(int(edge)));
    const double start = Clock::current().now();
    const Rect origin = ball->frameRect();
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    auto step = [weak, start, origin, target, edge] {
        auto page = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock());
        if (!page || !page->floatingBallView_)
            return;
        auto* ball = page->floatingBallView_.data();
        // A late tick jumps ahead instead of stretching the motion. With the x going from 100 to
        // 0, a progress of 0.5 puts the ball at 100 + (0 - 100) * 0.5 = 50.
        const double fraction = (Clock::current().now() - start) / kParkDuration;
        const double progress = easeOut(fraction);
        ball->setOrigin({origin.x + (target.x - origin.x) * progress, origin.y + (target.y - origin.y) * progress});
        if (fraction < 1)
            return;
        page->parkAnimation_.reset();
        // Recorded only on arrival; noActionForFloatingBall compares it with the next edge to tell
        // whether a move is needed.
        ball->currentDirection = edge;
        ball->updateTrackArea();
        ball->setFloatingBallIsInFixAnimation(false);
        Log::info("恢复-动画执行完毕-" + text(ball->frameRect()));
    };
    parkAnimation_ = Timer::scheduled(kAnimationStep, true, step);
}

// A full-screen window learns its screen's size only after it entered full screen, and can move to a screen of
// another size: the ball the page placed follows the page's default place, one the user dragged stays inside.
void ControlDeviceViewController::keepFloatingBallOnPage() {
    auto* ball = floatingBallView_.data();
    // A hidden ball can wait, because showFloatingBall places an undragged one anew. One that is
    // being dragged or is moving to an edge is left alone, so that two sources do not set its
    // origin at once.
    if (!ball || ball->isHidden() || ball->userIsAction || ball->floatingBallIsInFixAnimation())
        return;
    const Rect frame = placeOnResizedPage(ball->frameRect(), floatingBallMaxOrigin(), ball->currentDirection,
                                          floatingBallDraggedByUser_);
    const Point at = ball->origin();
    // Compared after rounding, so a tiny difference moves nothing: 100.0 and 100.3 both round to
    // 100 and the ball stays, while 100.0 and 101.0 differ and it moves.
    if (std::lround(at.x) != std::lround(frame.x) || std::lround(at.y) != std::lround(frame.y))
        ball->setOrigin({frame.x, frame.y});
}

// Works as a toggle: with the menu open a press closes it and lets the ball settle, otherwise the
// press opens it beside the ball.
void ControlDeviceViewController::userMouseDownFloatingBall() {
    if (isMenuVisible_) {
        localMouse_.isControlOpenMenu = false;
        if (!localMouse_.needHandleUserUnlockGameMode)
            localMouse_.needHandleFloatingBallAction = true;
        // The click itself closes the open menu; the ball may then settle again.
        if (floatingBallNSMenu_)
            floatingBallNSMenu_->cancelTrackingWithoutAnimation();
        // Cleared here as well as in menuDidClose, so that the call below is not turned away even
        // if the menu has not reported its closing yet. Should both paths schedule a settling, the
        // newer number cancels the older block.
        isMenuVisible_ = false;
        noActionForFloatingBall();
        Log::info("悬浮-鼠标 菜单出现的：隐藏菜单");
        return;
    }
    if (!floatingBallView_)
        return;
    // Placed by the width the menu will have, built as it will show.
    auto& menu = floatingBallNSMenu();
    menu.viewModel().isInFullScreen = isInFullScreen;
    menu.viewModel().floatingBallType = FloatingBallMenuType::floatingBall;
    // The rows depend on the two values just set and the width depends on the rows, so sizeHint is
    // read only after this rebuild.
    menu.refreshMenu();
    const Point at =
        menuLocation(floatingBallView_->origin(), floatingBallMaxOrigin(), view()->height(), menu.sizeHint().width());
    Log::info("悬浮-鼠标 菜单没出现：展示菜单");
    popUpFloatingBallMenu(false, std::nullopt, QPointF(at.x, at.y));
}

void ControlDeviceViewController::userClickFixFloatingBall() {
    Log::info("菜单-刷新整个菜单-固定悬浮球打开的");
    if (auto* bar = titleBar())
        if (auto* fixed = bar->fixedFloatingBall()) {
            // menuDidClose takes both of these back once the menu is gone.
            fixed->showMenu = true;
            fixed->updateState(2);
        }
    const Point at = fixedBallMenuLocation(view()->width(), view()->height());
    popUpFloatingBallMenu(false, std::nullopt, QPointF(at.x, at.y));
}

// Common way into the menu for both balls and the tabs. isTab selects the rows, and screenId names
// the screen the menu is about; without one the current screen is used. While the ball is being
// dragged or is moving to an edge no menu opens, though the connection info is hidden even then.
void ControlDeviceViewController::popUpFloatingBallMenu(bool isTab, std::optional<std::int32_t> screenId,
                                                        QPointF location) {
    hideConnectStateInfo();
    if (floatingBallView_ && (floatingBallView_->floatingBallIsInFixAnimation() || floatingBallView_->userIsAction))
        return;
    // Passed false because the whole menu is rebuilt further down; a refresh inside each update
    // would be wasted work.
    updateScreenForMenu(false, screenId);
    updateResolutionForMenu(false, screenId);
    auto& menu = floatingBallNSMenu();
    auto& model = menu.viewModel();
    model.isInFullScreen = isInFullScreen;
    // Has to stay equal to the command compared in the menu's sendClickAction, or picking the
    // full-screen row would do nothing.
    model.isInFullScreenSel = "toggleFullScreen:";
    NotificationCenter::defaultCenter().post("cleanControlMouse", nullptr);
    useSystemCursor();
    // Raised before the menu appears; menuDidClose, a pick in the menu, a drag or another press on
    // the ball lowers it again.
    localMouse_.isControlOpenMenu = true;
    model.floatingBallType = isTab ? FloatingBallMenuType::windowTab : FloatingBallMenuType::floatingBall;
    menu.refreshMenu();
    // The location is in the page's superview with the origin at the bottom left.
    QWidget* container = view()->parentWidget() ? view()->parentWidget() : view();
    // Qt counts y from the top, so the height is flipped: in a container 800 high, a location with
    // y 300 becomes 500.
    const QPoint topLeft(int(location.x()), int(container->height() - location.y()));
    // popup returns at once, unlike exec; what has to happen on opening and closing therefore
    // hangs on the aboutToShow and aboutToHide connections.
    menu.popup(container->mapToGlobal(topLeft));
}

void ControlDeviceViewController::updateScreenForMenu(bool needRefresh, std::optional<std::int32_t> screenID) {
    auto& model = floatingBallNSMenu().viewModel();
    auto* controller = windowController();
    if (!controller || !controller->connectManager()) {
        model.menuConfig.isShowScreen = false;
        return;
    }
    const auto& manager = controller->connectManager();
    const auto& screens = manager->controlStreamerModel().screenInfos;
    // Finds the index of a screen id. Null entries never match but still count, so the index fits
    // the unfiltered list handed to the model below.
    const auto position = [&](std::int32_t id) -> std::optional<int> {
        for (size_t i = 0; i < screens.size(); ++i)
            if (screens[i] && screens[i]->screenId == id)
                return int(i);
        return std::nullopt;
    };
    const int current = manager->currentScreenInfo ? position(manager->currentScreenInfo->screenId).value_or(0) : 0;
    // An unknown id falls back to the current screen, and an unknown current screen to index 0.
    // With ids 7, 9 and 12 and 9 current, asking for 12 gives 2, and asking for 40 gives 1.
    const auto chosen = screenID ? position(*screenID) : std::nullopt;
    model.screenIndex = chosen.value_or(current);
    model.screenTotalInfo = screens;
    if (needRefresh) {
        Log::info("菜单-刷新整个菜单-屏幕数据");
        if (isMenuVisible_)
            floatingBallNSMenu().refreshMenu();
    }
}

void ControlDeviceViewController::updateResolutionForMenu(bool needRefresh, std::optional<std::int32_t> screenID) {
    auto& model = floatingBallNSMenu().viewModel();
    auto* controller = windowController();
    if (!controller || !controller->connectManager()) {
        model.menuConfig.isShowResolution = false;
        return;
    }
    model.menuConfig.isShowResolution = true;
    const auto& manager = controller->connectManager();
    // Starts from the current screen, so an id that matches no entry leaves that one chosen.
    std::shared_ptr<ScreenSourceModel> screen = manager->currentScreenInfo;
    if (screenID)
        for (const auto& candidate : manager->controlStreamerModel().screenInfos)
            if (candidate && candidate->screenId == *screenID)
                screen = candidate;
    const auto local = ControlDeviceWindowBinding::facts(view()->window() ? view()->window()->screen() : nullptr);
    // Without a screen or the facts about the local display, the sizes in the model stay as they
    // were.
    if (!screen || !local)
        return;
    // A screen that reports no list yields an empty vector, which replaces the sizes of the screen
    // shown before.
    std::vector<FloatingBallMenuViewModel::Size> sizes;
    if (screen->resolutions)
        for (const auto& size : *screen->resolutions)
            sizes.push_back({size.width, size.height});
    model.resolutionOriginResolution = {double(screen->configWidth), double(screen->configHeight)};
    model.resolutionResolutions = std::move(sizes);
    model.resolutionInitResolution = {double(screen->initWidth), double(screen->initHeight)};
    model.resolutionScreen = local;
    if (needRefresh) {
        Log::info("菜单-刷新整个菜单-分辨率刷新");
        if (isMenuVisible_)
            floatingBallNSMenu().refreshMenu();
    }
}

// Updates the title of the automatic quality row. A caller without a quality of its own gets the
// one from the latest streaming report, if there is one; otherwise the title is made for an
// unknown quality.
void ControlDeviceViewController::updateFrameQualityForMenu(std::optional<int> quality) {
    auto* controller = windowController();
    if (!quality && controller && controller->connectManager()) {
        const auto& report = controller->connectManager()->controlStreamerModel().reportQosStats;
        if (report)
            quality = int(report->video_quality());
    }
    const std::string title = ControlStreamerModel::qualityMenuTitle(quality);
    auto& menu = floatingBallNSMenu();
    // Different reports can lead to the same title; stopping here saves rebuilding the rows of an
    // open menu for no visible change.
    if (menu.viewModel().qualitySettingAutoTitle == title)
        return;
    menu.viewModel().qualitySettingAutoTitle = title;
    Log::info("自动画质-被动更新-最后标题-" + title);
    Log::info("菜单-刷新整个菜单-自动是哪个画质");
    // The focus stays where the user put it: a report that made this window key would send the keys typed into
    // another window to the device.
    if (isMenuVisible_) {
        menu.refreshRootMenu(false);
        menu.refreshDetailMenus(FloatingBallNSMenu::DetailGroup::detail, false);
    }
}

void ControlDeviceViewController::refreshOpenMenu() {
    // Tests the stored pointer and not floatingBallNSMenu(), which would build a menu just to
    // refresh it.
    if (isMenuVisible_ && floatingBallNSMenu_)
        floatingBallNSMenu_->refreshMenu();
}

void ControlDeviceViewController::setScaleLowVersion(bool lowVersion) {
    // Only stored; the rows show it at their next rebuild.
    floatingBallNSMenu().viewModel().isScaleLowVersion = lowVersion;
}
