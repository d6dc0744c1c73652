/*
 * Ties one local Mac device and one remote Windows device to the conversion layer and passes calls
 * on with their ids. registerDevice must run first, because geometry, conversion and the lookups
 * without a device id use the two ids it stores.
 */
#include "Input/InputManager.h"

#include "Input/Core/InputManager.h"
#include "Input/Core/PlatformNumber.h"

InputManager::InputManager() : InputManager(input::InputManager::GetInstance()) {}

InputManager::InputManager(input::InputManager& native) : native_(native) {}

void InputManager::registerDevice() {
    localeDeviceID_ = native_.RegisterDevice(true, input::kPlatformMac);
    remoteDeviceID_ = native_.RegisterDevice(false, input::kPlatformWindows);
}

void InputManager::removeDevice() {
    // The fields keep their ids afterwards; ids are never reused, so a late call cannot reach a
    // newer device.
    native_.RemoveDevice(localeDeviceID_);
    native_.RemoveDevice(remoteDeviceID_);
}

void InputManager::setDisplayInfoForSize(Size size, int32_t renderMode, double scale) {
    // Mode 1 ignores the scale: at scale 1.5 a width of 801 is sent as 801, but in other modes as
    // 1201, cut from 1201.5.
    if (renderMode == 1)
        scale = 1.0;
    const input::DisplaySize displaySize{input::truncateToInt32(size.width * scale),
                                         input::truncateToInt32(size.height * scale)};
    native_.SetDisplayInfo(localeDeviceID_, displaySize, displaySize);
}

void InputManager::setDisplayClickableRegion(int32_t top, int32_t left, Size size) {
    const int32_t right = input::truncateToInt32(left + size.width);
    const int32_t bottom = input::truncateToInt32(top + size.height);
    // The width comes from the cut edge, so this rectangle matches the corners sent below: left 10
    // and width 100.5 give right 110 and a width of 100. Subtracting as doubles avoids 32-bit
    // overflow when left is negative and right is at its limit.
    setClickableRegion(Rect{static_cast<double>(left), static_cast<double>(top), static_cast<double>(right) - left,
                            static_cast<double>(bottom) - top});
    native_.SetClickableRegion(localeDeviceID_, {left, top}, {right, top}, {right, bottom}, {left, bottom});
}

std::string InputManager::transformEvent(std::string_view text) const {
    return native_.TransformEvent(localeDeviceID_, remoteDeviceID_, text);
}

// The code comes first here but second in the native call; both are int32_t, so a swap would
// compile unnoticed.
std::string InputManager::GetLabelByKeyCode(int32_t keyCode, int32_t deviceId) const {
    return native_.GetLabelByKeyCode(deviceId, keyCode);
}

std::string InputManager::GetLabelByButtonCode(int32_t buttonCode, int32_t deviceId) const {
    return native_.GetLabelByButtonCode(deviceId, buttonCode);
}

int32_t InputManager::GetKeyCodeByLabel(std::string_view label, int32_t deviceId) const {
    return native_.GetKeyCodeByLabel(deviceId, label);
}

int32_t InputManager::GetButtonCodeByLabel(std::string_view label, int32_t deviceId) const {
    return native_.GetButtonCodeByLabel(deviceId, label);
}

// Without an id, codes and labels are those of the local Mac device, not of the Windows target.
std::string InputManager::GetLabelByKeyCode(int32_t keyCode) const {
    return GetLabelByKeyCode(keyCode, localeDeviceID_);
}

std::string InputManager::GetLabelByButtonCode(int32_t buttonCode) const {
    return GetLabelByButtonCode(buttonCode, localeDeviceID_);
}

int32_t InputManager::GetKeyCodeByLabel(std::string_view label) const {
    return GetKeyCodeByLabel(label, localeDeviceID_);
}

int32_t InputManager::GetButtonCodeByLabel(std::string_view label) const {
    return GetButtonCodeByLabel(label, localeDeviceID_);
}
