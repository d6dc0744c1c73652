#include "Module/Home/Window/HomeWindowController.h"

#include "Common/Helper/NotificationNames.h"
#include "Common/Log/Log.h"
#include "Module/Home/Window/HomeConnectionOwner.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Module/Room/HomePushActions.h"
#include "Platform/NotificationCenter.h"
#include "Ruvane/MacNavigationController.h"

#include <QEvent>
#include <QWindowStateChangeEvent>

HomeWindowController::HomeWindowController(BaseWindow* window) : BaseWindowController(window) {
    if (window) {
        window->setDelegate(this);
        window->installEventFilter(this);
    }
}

HomeWindowController::~HomeWindowController() {
    if (auto* window = this->window()) {
        window->removeEventFilter(this);
        if (window->delegate() == this)
            window->setDelegate(nullptr);
    }
}

void HomeWindowController::handleFullScreenChange(FullScreenStep step) {
    if (step == FullScreenStep::willEnter || step == FullScreenStep::didEnter || step == FullScreenStep::willExit)
        return;
    NotificationCenter::defaultCenter().post(NotificationName::needUpdateTitleBarConstraints, nullptr);
}

void HomeWindowController::windowDidBecomeKey() {
    Log::debug("home-window windowDidBecomeKey");
    if (const auto& fetch = HomePushActions::shared().fetchUnreadCount)
        fetch();
    NotificationCenter::defaultCenter().post(NotificationName::needUpdateTitleBarConstraints, nullptr);
    reconnectTabbedHome();
}

Ruvane::ViewController* HomeWindowController::contentViewController() const {
    BaseWindow* window = this->window();
    if (!window)
        return nullptr;
    for (QObject* child : window->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            if (auto* controller = Ruvane::ViewController::owning(widget))
                return controller;
        }
    }
    return nullptr;
}

void HomeWindowController::reconnectTabbedHome() {
    // Only the tabbed home's page stack, whose root page owns the window's connection, is looked at.
    auto* stack = dynamic_cast<Ruvane::MacNavigationController*>(contentViewController());
    auto* owner = stack ? dynamic_cast<HomeConnectionOwner*>(stack->rootViewController().get()) : nullptr;
    if (auto connection = owner ? owner->homeConnectViewModel() : nullptr)
        connection->windowAutoReconnect();
}

bool HomeWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window())
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        windowDidResize();
        break;
    case QEvent::ActivationChange: {
        // The toolkit reports every activation change; only a change of key state counts.
        const bool key = window()->isActiveWindow();
        if (key != isKey_) {
            isKey_ = key;
            key ? windowDidBecomeKey() : windowDidResignKey();
        }
        break;
    }
    case QEvent::WindowStateChange: {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const bool was = change->oldState().testFlag(Qt::WindowMinimized);
        const bool now = window()->isMinimized();
        if (!was && now)
            windowWillMiniaturize();
        else if (was && !now) {
            reconnectTabbedHome();
            windowDidDeminiaturize();
        }
        break;
    }
    default:
        break;
    }
    return false;
}
