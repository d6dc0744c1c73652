/*
 * Turns mouse moves, buttons and wheel steps into input actions and sends them as control text
 * while the connection handle is not 0. The actions are encoded through transform_, and one that
 * gives no text is dropped. Buttons are also noted in the heart-beat timer, which keeps track of
 * what is held.
 */
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/ControlEventPage.h"
#include "Module/ControlEvent/ControlEventTimer.h"
#include "Module/ControlEvent/InputActionModel.h"

#include <array>
#include <cmath>

void ControlEventManager::sendAction(const InputActionModel& action, bool interpret) {
    auto text = action.encodedForRemote(transform_, interpret);
    if (!text)
        return;
    const uint64_t handle = channel_->handle.load();
    if (handle != 0)
        channel_->sender->sendControlData(*text, handle);
}

int64_t ControlEventManager::mouseButtonCode(int index) {
    // Side buttons: the system's button 4 travels as 16, its button 3 as 8.
    static constexpr std::array<int64_t, 5> kCodes = {1, 2, 4, 16, 8};
    // An index outside the table gives 0, which sendMouseButton takes as nothing to send.
    if (index < 0 || index >= static_cast<int>(kCodes.size()))
        return 0;
    return kCodes[static_cast<size_t>(index)];
}

// Scales to pixels and cuts the fraction: 10.6 at scale 2 is 21.2 and goes out as 21. True means
// the action could be encoded, even when handle 0 kept it from being sent.
bool ControlEventManager::sendMouseMoveAbsolute(double x, double y) {
    const double scale = containerViewController_ ? containerViewController_->backingScaleFactor() : 1.0;
    const auto action = InputActionModel::mouseMoveAbsolute(static_cast<int64_t>(std::trunc(x * scale)),
                                                            static_cast<int64_t>(std::trunc(y * scale)));
    auto text = action.encodedForRemote(transform_, false);
    if (!text)
        return false;
    const uint64_t handle = channel_->handle.load();
    if (handle != 0)
        channel_->sender->sendControlData(*text, handle);
    return true;
}

void ControlEventManager::sendMouseMoveRelative(int64_t dx, int64_t dy, int64_t speed) {
    // Speed 5 leaves the distance as it is and 10 doubles it; at 7 the factor is 1.4, so a dx of 3
    // is 4.2 and goes out as 4.
    const double factor = static_cast<double>(speed) / 10.0 * 2.0;
    sendAction(InputActionModel::mouseMoveRelative(static_cast<int64_t>(std::round(static_cast<double>(dx) * factor)),
                                                   static_cast<int64_t>(std::round(static_cast<double>(dy) * factor))),
               false);
}

void ControlEventManager::sendMouseButton(int index, bool isPress) {
    const int64_t code = mouseButtonCode(index);
    if (code == 0)
        return;
    sendAction(isPress ? InputActionModel::mousePress(code) : InputActionModel::mouseRelease(code), true);
    heartBetaTimer().updateMouseKeys({code}, isPress);
}

void ControlEventManager::sendMouseScroll(bool isVertical, int64_t dx, int64_t dy, int64_t multiplier) {
    // One axis goes out per call, and only the horizontal one changes sign: dx 2 with multiplier 3
    // becomes -6.
    sendAction(isVertical ? InputActionModel::mouseScroll(0, dy * multiplier)
                          : InputActionModel::mouseScroll(-dx * multiplier, 0),
               false);
}
