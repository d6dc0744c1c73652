#include "Module/Home/Window/HomeWindowController.h"

#include "Common/Helper/NotificationNames.h"
#include "Common/Log/Log.h"
#include "Module/Room/HomePushActions.h"
#include "Platform/NotificationCenter.h"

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
        else if (was && !now)
            windowDidDeminiaturize();
        break;
    }
    default:
        break;
    }
    return false;
}
