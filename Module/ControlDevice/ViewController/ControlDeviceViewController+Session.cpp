/*
 * Forwards session requests to the page's input view, title strip, game pad model and state panel,
 * checking widget pointers first so that a call for an absent view is ignored.
 */
#include "Common/Log/Log.h"
#include "Module/ControlDevice/View/StateDetail/ControlStateDetailView.h"
#include "Module/ControlDevice/ViewController/ControlDeviceTopViewController.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewModel/GamePadControlViewModel.h"
#include "Module/ControlEvent/View/ControlEventView.h"

std::optional<std::pair<double, double>> ControlDeviceViewController::inputViewSize() const {
    // An empty result means there is no input view, which a caller can tell apart from a view of
    // size 0 by 0.
    if (!controlEventView_)
        return std::nullopt;
    return std::pair{double(controlEventView_->width()), double(controlEventView_->height())};
}

void ControlDeviceViewController::resetKeyboard() {
    if (controlEventView_)
        controlEventView_->resetKeyboard();
}

void ControlDeviceViewController::setLocalMouseResolutionSize(double width, double height) {
    localMouse_.currentResolutionSize = {width, height};
}

void ControlDeviceViewController::showTitleBar() {
    if (QWidget* strip = controlTitleBarController().view())
        strip->show();
}

void ControlDeviceViewController::raiseTitleBar() {
    if (QWidget* strip = controlTitleBarController().view())
        strip->raise();
}

void ControlDeviceViewController::gamePadConnectToAll() {
    gamePadViewModel().gamePadConnectToAll();
}

void ControlDeviceViewController::disconnectAllGamePads() {
    gamePadViewModel().gamePadDisConnectToAll();
}

void ControlDeviceViewController::receiveHaptic(std::int64_t index, std::int64_t leftMotor, std::int64_t rightMotor) {
    gamePadViewModel().receiveHaptic(index, leftMotor, rightMotor);
}

void ControlDeviceViewController::bindStatePanel(const ControlStateInfoModel& model) {
    // The panel is stored as a more general widget; the cast gives null for a missing panel or
    // another type, and the model is then dropped, not kept for later.
    if (auto* panel = dynamic_cast<ControlStateDetailView*>(connectStateInfo_.data()))
        panel->bind(model);
}
