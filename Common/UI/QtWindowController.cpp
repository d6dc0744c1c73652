#include "Common/UI/QtWindowController.h"

#include "Common/UI/AutoManagedWindowController.h"
#include "Common/UI/BaseWindowController.h"
#include "Common/UI/QtShellWindow.h"

QtWindowController::QtWindowController(BaseWindowController* controller, bool owns)
    : controller_(controller), owns_(owns) {
    if (controller && controller->window())
        QtShellWindow::setController(controller->window(), controller);
}

QtWindowController::~QtWindowController() {
    if (owns_ && controller_)
        controller_->deleteLater();
}

ShellWindow* QtWindowController::window() const {
    return controller_ ? QtShellWindow::of(controller_->window()) : nullptr;
}

std::string QtWindowController::typeName() const {
    // A controller that registers itself is wrapped while it is still being constructed, when only the type it
    // named is its own.
    if (const auto* managed = dynamic_cast<const AutoManagedWindowController*>(controller_.data()))
        if (const std::type_info* type = managed->registeringType())
            return unqualifiedTypeName(*type);
    const BaseWindowController* controller = controller_;
    return controller ? unqualifiedTypeName(typeid(*controller)) : std::string();
}

void QtWindowController::close() {
    if (controller_ && controller_->window())
        QtShellWindow::of(controller_->window())->close();
}

void QtWindowController::showWindow() {
    if (controller_)
        controller_->showWindow();
}

const void* QtWindowController::controllerIdentity() const {
    if (const BaseWindowController* controller = controller_.data())
        return controller;
    return this;
}
