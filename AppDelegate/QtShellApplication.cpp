#include "AppDelegate/QtShellApplication.h"

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/AppDock.h"
#include "Common/UI/LightAppearance.h"
#include "Common/UI/QtShellWindow.h"
#include "Common/UI/QtWindowController.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <algorithm>

namespace {

bool isUserWindow(QWidget* widget) {
    return widget && widget->isWindow() && !isSystemWindow(*QtShellWindow::of(widget));
}

} // namespace

QtShellApplication::QtShellApplication() {
    QApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        auto delegate = delegate_.lock();
        if (!delegate)
            return;
        if (state == Qt::ApplicationActive)
            delegate->applicationWillBecomeActive();
        else if (state == Qt::ApplicationInactive)
            delegate->applicationWillResignActive();
    });
    connect(qApp, &QGuiApplication::lastWindowClosed, this, [this] {
        // Only the user closing the last window may end the program, never a window the program replaces.
        if (QtShellWindow::isProgramClosing())
            return;
        auto delegate = delegate_.lock();
        if (delegate && delegate->applicationShouldTerminateAfterLastWindowClosed())
            terminate();
    });
}

QtShellApplication::~QtShellApplication() {
    if (qApp)
        qApp->removeEventFilter(this);
}

void QtShellApplication::setDelegate(std::weak_ptr<AppDelegate> delegate) {
    delegate_ = std::move(delegate);
}

bool QtShellApplication::hasVisibleWindows() const {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (isUserWindow(widget) && QtShellWindow::of(widget)->isVisible())
            return true;
    }
    return false;
}

void QtShellApplication::reopen() {
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    const bool visible = hasVisibleWindows();
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
        comeToFront();
        delegate->applicationWillBecomeActive();
    }
    delegate->applicationShouldHandleReopen(visible);
    comingKey_ = nullptr;
}

void QtShellApplication::comeToFront() {
    const auto onScreen = [](QWidget* widget) {
        return isUserWindow(widget) && widget->isVisible() && !widget->isMinimized();
    };
    QWidget* key = lastKey_ && onScreen(lastKey_) ? lastKey_.data() : nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != key && onScreen(widget))
            widget->raise();
    }
    if (!key)
        return;
    key->raise();
    key->activateWindow();
    // The window manager answers the activation later; the reopen rules read the key window now.
    comingKey_ = key;
}

std::vector<ShellWindow*> QtShellApplication::windows() const {
    std::vector<ShellWindow*> all;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isWindow())
            all.push_back(QtShellWindow::of(widget));
    }
    return all;
}

ShellWindow* QtShellApplication::keyWindow() const {
    QWidget* active = QApplication::activeWindow();
    return QtShellWindow::of(active ? active : comingKey_.data());
}

void QtShellApplication::setActivationPolicy(ActivationPolicy policy) {
    // Without a Dock the tray item is the program's only presence either way; the policy is kept for the shell.
    policy_ = policy;
}

void QtShellApplication::setLightAppearance() {
    LightAppearance::apply();
}

void QtShellApplication::replyToApplicationShouldTerminate(bool terminate) {
    if (!terminate) {
        terminating_ = false;
        return;
    }
    quitAnswered_ = true;
    if (quitApplication)
        quitApplication();
}

void QtShellApplication::terminate() {
    // A signal, the session manager and the menu may all ask while the first request is being answered.
    if (terminating_)
        return;
    terminating_ = true;
    auto delegate = delegate_.lock();
    if (!delegate || delegate->applicationShouldTerminate() == AppDelegate::TerminateReply::now)
        replyToApplicationShouldTerminate(true);
}

void QtShellApplication::hide() {
    std::vector<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (isUserWindow(widget) && widget->isVisible())
            shown.push_back(widget);
    }
    QWidget* kept = nullptr;
    auto delegate = delegate_.lock();
    if (delegate && !delegate->hasStatusArea() && !shown.empty()) {
        const ShellWindow* main = delegate->mainWindow();
        const auto found = std::find_if(shown.begin(), shown.end(),
                                        [main](QWidget* widget) { return QtShellWindow::of(widget) == main; });
        kept = found != shown.end() ? *found : shown.front();
    }
    for (QWidget* widget : shown) {
        if (widget == kept) {
            widget->showMinimized();
            continue;
        }
        hidden_.emplace_back(widget);
        widget->hide();
    }
}

void QtShellApplication::unhideAllApplications() {
    for (const auto& widget : hidden_) {
        if (widget)
            widget->show();
    }
    hidden_.clear();
}

void QtShellApplication::arrangeInFront() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (isUserWindow(widget) && widget->isVisible())
            widget->raise();
    }
}

void QtShellApplication::performCloseOnKeyWindow() {
    if (QWidget* window = QApplication::activeWindow())
        window->close();
}

void QtShellApplication::performMiniaturizeOnKeyWindow() {
    if (QWidget* window = QApplication::activeWindow())
        window->showMinimized();
}

void QtShellApplication::performZoomOnKeyWindow() {
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return;
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}

void QtShellApplication::addCustomWindowController(AutoManagedWindowController* controller) {
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    // A second owning wrapper, turned away as a duplicate, would release the controller with it.
    const void* identity = static_cast<const BaseWindowController*>(controller);
    for (const auto& entry : delegate->customWindowControllers)
        if (entry && entry->controllerIdentity() == identity)
            return;
    delegate->addCustomWindowController(std::make_shared<QtWindowController>(controller, true));
}

void QtShellApplication::removeCustomWindowController(AutoManagedWindowController* controller) {
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    for (const auto& entry : delegate->customWindowControllers) {
        auto* wrapped = dynamic_cast<QtWindowController*>(entry.get());
        if (wrapped && wrapped->controller() == controller) {
            delegate->removeCustomWindowController(entry.get());
            return;
        }
    }
}

bool QtShellApplication::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::Quit && watched == qApp && !quitAnswered_) {
        // The session manager's Die arrives as the toolkit's quit, which first closes every window: the main
        // window's close only minimises it, so the quit would be refused and the logout held. The termination
        // steps run instead, out of the session manager's callback.
        event->ignore();
        QMetaObject::invokeMethod(
            this, [this] { terminate(); }, Qt::QueuedConnection);
        return true;
    }
    if (type != QEvent::WindowStateChange && type != QEvent::WindowActivate && type != QEvent::Show &&
        type != QEvent::Close)
        return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->isWindow())
        return QObject::eventFilter(watched, event);

    if (type == QEvent::Close) {
        // Only the user's close: the program closes the sign-in window itself when a sign-in replaces it.
        auto delegate = delegate_.lock();
        if (!delegate || QtShellWindow::isProgramClosing() || QtShellWindow::of(widget) != delegate->mainWindow() ||
            !delegate->minimizesRootWindowInsteadOfClosing())
            return QObject::eventFilter(watched, event);
        event->ignore();
        widget->showMinimized();
        return true;
    }
    if (type == QEvent::WindowActivate && isUserWindow(widget)) {
        lastKey_ = widget;
        // A window of a hidden program brought back by the desktop brings the program's other windows with it.
        if (!hidden_.empty())
            unhideAllApplications();
    }

    if (type == QEvent::Show) {
        if (!firstWindowShown_ && isUserWindow(widget)) {
            firstWindowShown_ = true;
            if (onFirstWindowShown)
                onFirstWindowShown();
        }
        return QObject::eventFilter(watched, event);
    }
    auto delegate = delegate_.lock();
    if (!delegate)
        return QObject::eventFilter(watched, event);
    if (type == QEvent::WindowStateChange && widget->isMinimized()) {
        delegate->dock().windowDidMiniaturize(*QtShellWindow::of(widget));
    } else if (type == QEvent::WindowStateChange) {
        // The main window a program in the background waits with, brought back from the task list, is the user
        // asking for the window, as from the tray: the update check runs before the program comes to the front.
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if ((change->oldState() & Qt::WindowMinimized) && policy_ == ActivationPolicy::accessory &&
            QtShellWindow::of(widget) == delegate->mainWindow())
            delegate->update(false);
    } else if (type == QEvent::WindowActivate)
        delegate->dock().windowDidBecomeKeyWindow(*QtShellWindow::of(widget));
    return QObject::eventFilter(watched, event);
}
