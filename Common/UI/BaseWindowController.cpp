#include "Common/UI/BaseWindowController.h"

BaseWindowController::BaseWindowController(BaseWindow* window) : window_(window) {}

BaseWindowController::~BaseWindowController() {
    if (window_) {
        if (window_->delegate() == dynamic_cast<BaseWindowDelegate*>(this))
            window_->setDelegate(nullptr);
        delete window_.data();
    }
}

void BaseWindowController::setWindow(BaseWindow* window) {
    if (window_ == window)
        return;
    delete window_.data();
    window_ = window;
}

void BaseWindowController::showWindow() {
    if (!window_)
        return;
    // Shown means key and in front, which a minimised window is not until it is restored.
    if (window_->isMinimized())
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
}
