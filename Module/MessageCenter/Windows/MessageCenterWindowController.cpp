/*
 * Builds the window with its web page below the toolbar strip, starts the load at once, and then
 * follows the window as its delegate and event filter. Closing stops the page's media, tells the
 * opener and the registry, stores the position and schedules the controller's deletion. Positions
 * are kept per selected device and converted with the primary screen's height. The constructor
 * only centres the window; restoreWindowPosition() has to be called separately to move it to the
 * remembered place.
 */
#include "Module/MessageCenter/Windows/MessageCenterWindowController.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/Environment.h"
#include "Common/Tools/WindowPlacementQt.h"
#include "Module/MessageCenter/ViewController/BaseWebViewController.h"
#include "Module/MessageCenter/Windows/MessageCenterWindow.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindowStateChangeEvent>

namespace {

double primaryHeight() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0;
}

std::optional<std::string> selectedDeviceId() {
    const auto& device = SpiltHomeDeviceData::shared().currentSelectDevice();
    return device ? std::optional(device->deviceID) : std::nullopt;
}

} // namespace

MessageCenterWindowController::MessageCenterWindowController()
    : BaseWindowController(new MessageCenterWindow()), messageCenterURL(Environment::messageCenterURL()),
      contentVC_(std::make_shared<BaseWebViewController>()) {
    // Colour and frame have to be set before view() is asked for, as the view is built with them.
    contentVC_->backgroundColor = QColor(0xED, 0xED, 0xED);
    contentVC_->pageFrame = QRect(0, 0, MessageCenterWindow::kPageSize, MessageCenterWindow::kPageSize);
    auto* window = this->window();
    window->setDelegate(this);
    window->installEventFilter(this);
    centerOnMainScreen(*window);
    QWidget* page = contentVC_->view();
    page->setParent(window);
    page->move(0, BaseWebViewController::kToolbarHeight);
    page->show();
    contentVC_->load(messageCenterURL);
}

MessageCenterWindowRegistry& MessageCenterWindowController::programRegistry() {
    static MessageCenterWindowRegistry registry;
    return registry;
}

MessageCenterWindowController::~MessageCenterWindowController() {
    // Keeps a window that outlives its controller from calling a destroyed delegate.
    if (auto* window = this->window())
        window->setDelegate(nullptr);
}

void MessageCenterWindowController::restoreWindowPosition() {
    const auto deviceId = selectedDeviceId();
    auto* window = this->window();
    if (!deviceId || !window)
        return;
    const auto record = windowInitLocation_.loadMessageCenterWindow(*deviceId);
    if (!record)
        return;
    // Only the top-left corner comes back; the window keeps its own size.
    const QRect frame = toQtGeometry(record->windowRect, primaryHeight());
    window->move(frame.topLeft());
}

void MessageCenterWindowController::saveWindowInitLocation() {
    const auto deviceId = selectedDeviceId();
    auto* window = this->window();
    // A full-screen frame is not recorded, so the position stored before it stays.
    if (!deviceId || isFullScreen || !window)
        return;
    const auto screen = screenFrame(window->screen());
    if (!screen)
        return;
    DeviceLastWindowInfo info;
    // The outer frame is stored with its title bar, and move() places that same outer corner, so
    // saving and restoring in turn does not shift the window by the title bar's height.
    info.windowRect = fromQtGeometry(QRectF(window->frameGeometry()), primaryHeight());
    info.screenRect = *screen;
    windowInitLocation_.saveMessageCenterWindow(info, *deviceId);
    Log::info("MessageCenterWindow saved origin " + std::to_string(info.windowRect.x) + "," +
              std::to_string(info.windowRect.y));
}

void MessageCenterWindowController::windowWillClose(BaseWindow&) {
    contentVC_->stopPageMedia();
    if (windowIsClose)
        windowIsClose();
    if (programRegistry().removeAll)
        programRegistry().removeAll();
    saveWindowInitLocation();
    // The object lives on until control is back in the event loop, so the close handling that
    // called this can still finish with it.
    deleteLater();
}

bool MessageCenterWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::WindowStateChange) {
        const auto state = window()->windowState();
        isFullScreen = state.testFlag(Qt::WindowFullScreen);
        const bool minimized = state.testFlag(Qt::WindowMinimized);
        // Back from the Dock: the page is fetched anew.
        if (wasMinimized_ && !minimized)
            contentVC_->reloadWebview();
        // Kept for the next change: the reload needs a step from minimized to not minimized, so a
        // normal window going full screen keeps its page.
        wasMinimized_ = minimized;
    }
    return BaseWindowController::eventFilter(watched, event);
}
