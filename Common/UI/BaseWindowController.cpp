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
    window_->show();
    window_->raise();
    window_->activateWindow();
}
