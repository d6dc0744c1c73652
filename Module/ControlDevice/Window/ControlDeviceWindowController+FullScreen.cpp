#include "Common/Log/Log.h"
#include "Common/Tools/WindowPlacementQt.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Module/ControlDevice/ViewController/ControlDeviceTopViewController.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewController/RemoteFrameViewController.h"
#include "Module/ControlDevice/Window/ControlDeviceWindow.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Platform/DispatchQueue.h"
#include "Ruvane/GeometryQt.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {

// Full screen, hidden Dock, hidden menu bar.
constexpr unsigned kFullScreenPresentation = (1u << 1) | (1u << 3) | (1u << 10);
constexpr double kSettleDelay = 0.5;

double primaryScreenHeight() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0.0;
}

} // namespace

unsigned ControlDeviceWindowController::willUseFullScreenPresentationOptions(unsigned proposed) {
    (void)proposed;
    return kFullScreenPresentation;
}

void ControlDeviceWindowController::toggleFullScreen() {
    ControlDeviceWindow* win = controlWindow();
    if (!win || isWindowFullScreenAnimating)
        return;
    if (!isFullScreen) {
        windowedGeometry_ = win->geometry();
        windowWillEnterFullScreen();
        // The standard request, which every manager that honours it carries out. A frame asked for besides would
        // take the request back.
        win->showFullScreen();
        // On a bare X server nobody carries it out: the window takes its screen itself.
        if (QScreen* screen = win->screen(); screen && !ControlDeviceWindow::windowSystemTakesFullScreen())
            win->requestGeometry(screen->geometry());
        calRemoteFrameSize(false);
        holdRemoteFrame();
        observesRemoteFrame_ = true;
        windowDidEnterFullScreen();
    } else {
        windowWillExitFullScreen();
        win->showNormal();
        // Back on the screen the window is on now, which may have shrunk or be another one than it left.
        if (windowedGeometry_)
            win->requestContentRect(
                windowedFrameOnOwnScreen(Ruvane::fromQt(QRectF(*windowedGeometry_), primaryScreenHeight())));
        windowDidExitFullScreen();
        keepWindowedFrameOnScreenOnceSettled();
    }
}

void ControlDeviceWindowController::followWindowSystemFullScreen() {
    ControlDeviceWindow* win = controlWindow();
    if (!win || isWindowFullScreenAnimating)
        return;
    const bool full = win->windowState().testFlag(Qt::WindowFullScreen);
    if (full == isFullScreen)
        return;
    Log::info(full ? "窗口系统自行进入全屏" : "窗口系统自行退出全屏");
    if (full) {
        // The manager keeps where the window was and puts it back itself.
        windowedGeometry_.reset();
        windowWillEnterFullScreen();
        calRemoteFrameSize(false);
        holdRemoteFrame();
        observesRemoteFrame_ = true;
        windowDidEnterFullScreen();
    } else {
        windowWillExitFullScreen();
        windowDidExitFullScreen();
        keepWindowedFrameOnScreenOnceSettled();
    }
}

void ControlDeviceWindowController::keepWindowedFrameOnScreenOnceSettled() {
    // A manager puts back the frame it kept before the full screen, after any frame asked for meanwhile; a screen
    // that shrank in between no longer holds it.
    QPointer<ControlDeviceWindowController> weak(this);
    DispatchQueue::main().asyncAfter(kSettleDelay, [weak] {
        if (!weak || weak->isFullScreen || !weak->controlWindow())
            return;
        const Ruvane::Rect frame = weak->windowFrame();
        if (const Ruvane::Rect kept = weak->windowedFrameOnOwnScreen(frame); !(kept == frame))
            weak->controlWindow()->requestContentRect(kept);
    });
}

void ControlDeviceWindowController::windowWillEnterFullScreen() {
    HomeWindowController::windowWillEnterFullScreen();
    // Stored before the flag is set, so the windowed frame is the one kept; a manager that entered full screen by
    // itself may already have given the window its screen.
    std::optional<Ruvane::Rect> windowed;
    if (auto* win = controlWindow(); win && win->windowState().testFlag(Qt::WindowFullScreen))
        if (const auto screen = screenFrame(win->screen()))
            windowed = windowedFrames_.beforeFullScreen({screen->x, screen->y, screen->width, screen->height});
    saveWindowInitLocation(windowed);
    windowedScreenArea_ = ownScreenArea();
    Log::info("准备全屏 - 状态栏是否显示 - false");
    isWindowFullScreenAnimating = true;
    isFullScreen = true;
    observesRemoteFrame_ = false;
    if (auto* win = controlWindow())
        win->setFullScreenMode(true);
    if (!page_)
        return;
    auto& top = page_->controlTitleBarController();
    if (auto* buttons = top.standardButtonsView())
        buttons->hide();
    top.view()->hide();
    top.isShowViewTitleBarView(false);
    top.isShowSystemWindowButtons(false);
    page_->hideConnectStateInfo();
    if (auto* line = page_->bottomLine())
        line->hide();
    page_->windowWillEnterFullScreen();
}

void ControlDeviceWindowController::windowDidEnterFullScreen() {
    HomeWindowController::windowDidEnterFullScreen();
    Log::info("已经全屏 - 状态栏是否显示 - false");
    didEnterFullScreen = true;
    isWindowFullScreenAnimating = false;
    QPointer<ControlDeviceWindowController> weak(this);
    DispatchQueue::main().asyncAfter(kSettleDelay, [weak] {
        Log::info("已经全屏 - 延迟 - 状态栏是否显示 - false");
        if (!weak)
            return;
        Log::info("calRemoteFrameSize - 被调用 - 窗口已经进入全屏");
        weak->calRemoteFrameSize(false);
        weak->holdRemoteFrame();
    });
    if (page_)
        page_->showWindowButtonsAndFloatingBall();
}

void ControlDeviceWindowController::windowWillExitFullScreen() {
    HomeWindowController::windowWillExitFullScreen();
    isWindowFullScreenAnimating = true;
    didEnterFullScreen = false;
    isFullScreen = false;
    observesRemoteFrame_ = false;
    if (auto* win = controlWindow())
        win->setFullScreenMode(false);
    if (!page_)
        return;
    auto& top = page_->controlTitleBarController();
    top.view()->show();
    top.isShowViewTitleBarView(true);
    top.isShowSystemWindowButtons(false);
    if (auto* buttons = top.standardButtonsView())
        buttons->show();
    page_->hideConnectStateInfo();
    if (auto* line = page_->bottomLine())
        line->show();
    page_->windowWillExitFullScreen();
}

void ControlDeviceWindowController::windowDidExitFullScreen() {
    Log::info("calRemoteFrameSize - 被调用 - windowDidExitFullScreen");
    HomeWindowController::windowDidExitFullScreen();
    isWindowFullScreenAnimating = false;
    calRemoteFrameSize(false);
}

void ControlDeviceWindowController::windowDidResize() {
    HomeWindowController::windowDidResize();
    Log::info(std::string(observesRemoteFrame_ ? "calRemoteFrameSize - 被调用 - 窗口发生了-windowDidResize-1-"
                                               : "calRemoteFrameSize - 被调用 - 窗口发生了-windowDidResize-2-"));
    calRemoteFrameSize(observesRemoteFrame_);
    if (page_)
        page_->windowDidResize();
}

bool ControlDeviceWindowController::eventFilter(QObject* watched, QEvent* event) {
    QWidget* remote = remoteFrameViewController_ ? remoteFrameViewController_->view() : nullptr;
    if (remote && watched == remote && observesRemoteFrame_ &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        const int top = int(window()->height() - remoteFrameRect.y - remoteFrameRect.height);
        const QRect wanted(int(remoteFrameRect.x), top, int(remoteFrameRect.width), int(remoteFrameRect.height));
        if (remote->geometry() != wanted) {
            Log::info("calRemoteFrameSize - 被调用 - 自定义动画进入全屏-2");
            calRemoteFrameSize(false);
            holdRemoteFrame();
        }
        return false;
    }
    if (watched == window() && event->type() == QEvent::WindowStateChange)
        followWindowSystemFullScreen();
    if (watched == window() && (event->type() == QEvent::Move || event->type() == QEvent::Resize) && !isFullScreen &&
        !window()->windowState().testFlag(Qt::WindowFullScreen))
        windowedFrames_.note(windowFrame());
    // A window moved to another screen in full screen learns its new size before its new screen: what is laid out
    // by the screen is laid out again once the screen is known.
    if (watched == window() && event->type() == QEvent::ScreenChangeInternal && isFullScreen &&
        !isWindowFullScreenAnimating) {
        calRemoteFrameSize(observesRemoteFrame_);
        if (page_)
            page_->windowDidResize();
    }
    return HomeWindowController::eventFilter(watched, event);
}
