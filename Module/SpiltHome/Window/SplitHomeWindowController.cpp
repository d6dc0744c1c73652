/*
 * Assembles the home window from its content view and hand-placed window buttons, then follows the
 * window through an event filter and the window delegate. A close request is first judged in the
 * filter, which may turn it into a minimise; a close that goes through is judged again in
 * `windowWillClose`, which may end the program. Both decisions rest on `shouldTerminateOnClose`.
 * Activation, deactivation and restoring are passed to the home of the program's root window,
 * which need not be this controller's own.
 */
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"

#include "Common/Common/ProgramContext.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/UI/QtShellWindow.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Module/MessageCenter/ViewController/MessageCenterService.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/Window/SpiltHomeWindow.h"
#include "Module/SpiltHome/Window/SplitHomeShellWindowController.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindowStateChangeEvent>

// The content is placed before the buttons because both are children of the window and overlap.
// The event filter goes in last, once the content and buttons it works with exist.
SplitHomeWindowController::SplitHomeWindowController() : BaseWindowController(new SpiltHomeWindow()) {
    BaseWindow* window = this->window();
    window->setDelegate(this);
    QWidget* content = contentVC()->view();
    content->setParent(window);
    content->setGeometry(0, 0, SpiltHomeWindow::kWidth, SpiltHomeWindow::kHeight);
    content->show();
    layoutTitleArea();
    window->installEventFilter(this);
    // Centres on the available area, which leaves out space reserved by the desktop. With no
    // primary screen the window keeps its position.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

// The window holds this object as its delegate, so the link is cut here in case the window
// outlives the controller.
SplitHomeWindowController::~SplitHomeWindowController() {
    if (BaseWindow* window = this->window())
        window->setDelegate(nullptr);
}

// Creates the view controller on first use and returns the same one afterwards, never null. The
// constructor already calls it, so it exists from then on.
const std::shared_ptr<SpiltHomeViewController>& SplitHomeWindowController::contentVC() {
    if (!contentVC_)
        contentVC_ = std::make_shared<SpiltHomeViewController>();
    return contentVC_;
}

void SplitHomeWindowController::layoutTitleArea() {
    BaseWindow* window = this->window();
    buttons_ = new StandardWindowButtonView();
    buttons_->setParent(window);
    const int side = static_cast<int>(StandardWindowButtonView::kButtonSide);
    const int gap = static_cast<int>(StandardWindowButtonView::kGap);
    // Wide enough for three buttons and the two gaps between them, and as high as the title area.
    buttons_->setGeometry(static_cast<int>(kButtonsLeft), 0, 3 * side + 2 * gap,
                          SpiltHomeViewController::kTitleAreaHeight);
    // The window has a fixed size.
    buttons_->setDisableZoomButton(true);
    // The closures belong to the button view, so they hold a guarded pointer that becomes null
    // when the window is destroyed.
    QPointer<BaseWindow> target = window;
    buttons_->closeAction = [target] {
        if (target)
            target->close();
    };
    buttons_->minAction = [target] {
        if (target)
            target->showMinimized();
    };
    buttons_->layoutSubviews();
    buttons_->show();
    // The content fills the whole window, title area included, so the buttons must be stacked
    // above it to be seen and clicked.
    buttons_->raise();
}

bool SplitHomeWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window()) {
        switch (event->type()) {
        case QEvent::Close:
            // Ignoring the event keeps the window open, and returning true keeps the event from
            // reaching the window's own close handling.
            if (minimizesInsteadOfClosing()) {
                event->ignore();
                window()->showMinimized();
                return true;
            }
            break;
        // Runs at every show of the window, not just the first, so the content's `viewWillAppear`
        // has to bear repetition.
        case QEvent::Show:
            contentVC()->viewWillAppear();
            if (buttons_)
                buttons_->raise();
            break;
        case QEvent::WindowActivate:
            windowDidBecomeKey();
            break;
        case QEvent::WindowDeactivate:
            windowDidResignKey();
            break;
        case QEvent::WindowStateChange: {
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            // Only leaving the minimised state counts: the old state had the flag and the present
            // one lacks it. Minimising itself, or a change between other states, is passed over.
            if ((change->oldState() & Qt::WindowMinimized) && !(window()->windowState() & Qt::WindowMinimized))
                windowDidDeminiaturize();
            break;
        }
        default:
            break;
        }
    }
    return BaseWindowController::eventFilter(watched, event);
}

// Null when there is no program, no root window, or a root of another kind, so callers check
// before use. The returned copy shares ownership and keeps the view controller alive during the
// call.
std::shared_ptr<SpiltHomeViewController> SplitHomeWindowController::rootHome() {
    auto program = ProgramContext::current();
    auto rootWindow = program ? program->rootWindowController() : nullptr;
    auto* root = dynamic_cast<SplitHomeShellWindowController*>(rootWindow.get());
    auto* home = root ? root->home() : nullptr;
    return home ? home->contentVC() : nullptr;
}

// The program holds a shell around the controller, so identity is tested on the controller inside
// the shell.
bool SplitHomeWindowController::isRootWindowController() const {
    auto program = ProgramContext::current();
    auto rootWindow = program ? program->rootWindowController() : nullptr;
    auto* root = dynamic_cast<QtWindowController*>(rootWindow.get());
    return root && root->controller() == this;
}

bool SplitHomeWindowController::shouldTerminateOnClose(bool closeImmediately, bool hasControlWindows, bool isRoot) {
    return closeImmediately && !hasControlWindows && isRoot;
}

bool SplitHomeWindowController::minimizesInsteadOfClosing() const {
    // Only the user's close: the program closes the window itself when it replaces or signs out.
    if (QtShellWindow::isProgramClosing())
        return false;
    auto program = ProgramContext::current();
    if (!program || program->hasStatusArea())
        return false;
    const bool closeImmediately = KeyValueStorageManager::shared().closeImmediately.get();
    // Must use the same rule as `windowWillClose`. With the setting on, no control windows and
    // this as root, the close goes ahead and ends the program; with the setting off, the window
    // minimises.
    return !shouldTerminateOnClose(closeImmediately, program->hasControlWindows(), isRootWindowController());
}

void SplitHomeWindowController::windowWillClose(BaseWindow&) {
    auto program = ProgramContext::current();
    const bool closeImmediately = KeyValueStorageManager::shared().closeImmediately.get();
    // Without a program this counts as having no control windows, which affects the log line only,
    // since terminating also requires a program.
    const bool noControlWindows = !program || !program->hasControlWindows();
    Log::info(std::string("home-window should terminal app when home window close :") +
              (closeImmediately ? "true" : "false") +
              " & connection is empty:" + (noControlWindows ? "true" : "false"));
    if (program && shouldTerminateOnClose(closeImmediately, !noControlWindows, isRootWindowController()))
        program->terminate();
}

void SplitHomeWindowController::windowDidBecomeKey() {
    Log::debug("home-window windowDidBecomeKey");
    if (buttons_) {
        buttons_->setKeyState();
        // The window has a fixed size: the zoom button stays disabled.
        buttons_->setDisableZoomButton(true);
    }
    // Asked at each activation, so the unread count is refreshed whenever the user returns to the
    // window.
    MessageCenterService::shared().fetchUnreadCount();
    if (auto home = rootHome())
        home->windowDidBecomeKey();
}

void SplitHomeWindowController::windowDidResignKey() {
    Log::debug("home-window windowDidResignKey");
    if (buttons_)
        buttons_->setResignKeyState();
    if (auto home = rootHome())
        home->windowDidResignKey();
}

void SplitHomeWindowController::windowDidDeminiaturize() {
    Log::debug("home-window windowDidDeminiaturize");
    if (auto home = rootHome())
        home->windowDidDeminiaturize();
}
