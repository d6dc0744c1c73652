/*
 * Adapts a BaseWindowController to the shell's window interface; calls on a null controller do
 * nothing or return null.
 */
#include "AppDelegate/QtWindowController.h"

#include "AppDelegate/QtShellWindow.h"
#include "Common/UI/BaseWindowController.h"

// typeid on the dereferenced controller gives its most derived class; the name is stored here, so
// typeName() never touches the controller.
QtWindowController::QtWindowController(BaseWindowController* controller, bool owns)
    : controller_(controller), owns_(owns), typeName_(controller ? unqualifiedTypeName(typeid(*controller)) : "") {
    if (controller && controller->window())
        QtShellWindow::setControllerTypeName(controller->window(), typeName_);
}

QtWindowController::~QtWindowController() {
    // deleteLater leaves the deletion to the event loop, so a controller still running one of its
    // own handlers is not destroyed under it.
    if (owns_ && controller_)
        controller_->deleteLater();
}

ShellWindow* QtWindowController::window() const {
    return controller_ ? QtShellWindow::of(controller_->window()) : nullptr;
}

std::string QtWindowController::typeName() const {
    return typeName_;
}

void QtWindowController::close() {
    if (controller_ && controller_->window())
        controller_->window()->close();
}

void QtWindowController::showWindow() {
    if (controller_)
        controller_->showWindow();
}
