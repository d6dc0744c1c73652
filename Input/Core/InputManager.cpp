/*
 * Gives the program one shared entry point for devices, event conversion and key labels. The
 * device registry holds the devices; calls that register, set up or remove them go straight to it,
 * while lookups and conversions take a read view and keep it for the whole call. An event is
 * staged for the source device, transformed for the target platform, post-processed and written as
 * JSON. The free functions at the end forward to the single instance, so they all work on the same
 * devices.
 */
#include "Input/Core/InputManager.h"

namespace input {

InputManager::InputManager() = default;
InputManager::~InputManager() = default;

// Created on the first call and destroyed at program exit, so destructors of other static objects
// should not count on it.
InputManager& InputManager::GetInstance() {
    static InputManager input_manager;
    return input_manager;
}

// Calls that change the set of devices are made on the registry itself, and no read view is held
// around them in this class.
int32_t InputManager::RegisterDevice(bool isLocal, int32_t platform) {
    return devices_.RegisterDevice(isLocal, platform);
}

int32_t InputManager::RemoveDevice(int32_t id) {
    return devices_.RemoveDevice(id);
}

int32_t InputManager::SetDisplayInfo(int32_t id, const DisplaySize& displaySize, const DisplaySize& secondDisplaySize) {
    return devices_.SetDisplayInfo(id, displaySize, secondDisplaySize);
}

int32_t InputManager::SetClickableRegion(int32_t id, const Point& topLeft, const Point& topRight,
                                         const Point& bottomRight, const Point& bottomLeft) {
    // The corners are filled in by position, clockwise from the top left, and are later asked for
    // by name. All four have the same type, so a swapped pair would still compile.
    return devices_.SetClickableRegion(id, ClickableRegion{{topLeft, topRight, bottomRight, bottomLeft}});
}

DisplayInfo InputManager::GetDisplayInfo(int32_t id) const {
    // Device pointers come from this view, so it is declared first and outlives every use of them.
    const auto devices = devices_.read();
    const Device* device = devices.FindDevice(id);
    if (device == nullptr)
        return {};
    return {device->displaySize(), device->secondDisplaySize()};
}

// The result is empty when a device is unknown, the text cannot be staged, the source has no
// display size yet, the transformer gives no event, or the event has nothing to write. The caller
// cannot tell these cases apart.
std::string InputManager::TransformEvent(int32_t sourceId, int32_t targetId, std::string_view text) const {
    const auto devices = devices_.read();
    const std::unique_ptr<StagedEvent> staged = devices.PreProcess(sourceId, text);
    const Device* source = devices.FindDevice(sourceId);
    const Device* target = devices.FindDevice(targetId);
    // PreProcess has already run with an unchecked id, so its result is tested together with both
    // devices before anything is dereferenced.
    if (!staged || source == nullptr || target == nullptr)
        return {};
    // Until the session reports its video frame there is nothing to measure positions against.
    if (source->displaySize().width == kUnset)
        return {};
    // Sizes and region are those of the source, where the position was measured; the target adds
    // only its platform. An x of 960 on a source 1920 wide becomes 0.5, which needs no target
    // size. The staged event stays owned here.
    const std::unique_ptr<CommonEvent> event =
        transformers_.Transform(target->platform(), source->displaySize(), source->secondDisplaySize(), staged.get(),
                                source->clickableRegion());
    if (!event)
        return {};
    // Takes the target's id, where PreProcess took the source's.
    devices.PostProcess(targetId, *event);
    // A pointer move left unmapped is still an event and turns into the empty text only here.
    return event->Serialize();
}

int32_t InputManager::ConvertKeyCode(int32_t sourceId, int32_t targetId, int32_t keyCode) const {
    const auto devices = devices_.read();
    const Device* source = devices.FindDevice(sourceId);
    const Device* target = devices.FindDevice(targetId);
    // A missing device is answered with kUnknownDevice, whereas GetKeyCodeByLabel answers it with
    // kNoKeyCode.
    if (source == nullptr || target == nullptr)
        return kUnknownDevice;
    return transformers_.ConvertKeyCode(source->platform(), target->platform(), keyCode);
}

std::string InputManager::GetLabelByKeyCode(int32_t id, int32_t keyCode) const {
    const auto devices = devices_.read();
    const Device* device = devices.FindDevice(id);
    if (device == nullptr)
        return {};
    // Copied into a string, so the caller owns the text. It is also empty when the device's
    // platform has no converter or the code has no row.
    return std::string(converters_.GetLabelByKeyCode(device->platform(), keyCode));
}

std::string InputManager::GetLabelByButtonCode(int32_t id, int32_t buttonCode) const {
    const auto devices = devices_.read();
    const Device* device = devices.FindDevice(id);
    if (device == nullptr)
        return {};
    return std::string(converters_.GetLabelByButtonCode(device->platform(), buttonCode));
}

int32_t InputManager::GetKeyCodeByLabel(int32_t id, std::string_view label) const {
    const auto devices = devices_.read();
    const Device* device = devices.FindDevice(id);
    if (device == nullptr)
        return kNoKeyCode;
    // kNoKeyCode thus covers an unknown id, a platform without a converter and a label without a
    // row.
    return converters_.GetKeyCodeByLabel(device->platform(), label);
}

int32_t InputManager::GetButtonCodeByLabel(int32_t id, std::string_view label) const {
    const auto devices = devices_.read();
    const Device* device = devices.FindDevice(id);
    if (device == nullptr)
        return kNoButtonCode;
    // The label must be a button label; a key label ends in kNoButtonCode, just as an unknown id
    // does.
    return converters_.GetButtonCodeByLabel(device->platform(), label);
}

std::string InputManager::LoadConfig(int32_t id, const std::string& path) {
    return devices_.LoadConfig(id, path);
}

int32_t InputManager::SaveConfig(int32_t id, const std::string& path, std::string_view text) {
    return devices_.SaveConfig(id, path, text);
}

// This and the functions below add no checks of their own: arguments and results pass unchanged,
// and whichever runs first creates the instance.
int32_t RegisterDevice(bool isLocal, int32_t platform) {
    return InputManager::GetInstance().RegisterDevice(isLocal, platform);
}

int32_t RemoveDevice(int32_t id) {
    return InputManager::GetInstance().RemoveDevice(id);
}

int32_t SetDisplayInfo(int32_t id, const DisplaySize& displaySize, const DisplaySize& secondDisplaySize) {
    return InputManager::GetInstance().SetDisplayInfo(id, displaySize, secondDisplaySize);
}

// The corner order is the member's, clockwise from the top left.
int32_t SetClickableRegion(int32_t id, const Point& topLeft, const Point& topRight, const Point& bottomRight,
                           const Point& bottomLeft) {
    return InputManager::GetInstance().SetClickableRegion(id, topLeft, topRight, bottomRight, bottomLeft);
}

DisplayInfo GetDisplayInfo(int32_t id) {
    return InputManager::GetInstance().GetDisplayInfo(id);
}

std::string TransformEvent(int32_t sourceId, int32_t targetId, std::string_view text) {
    return InputManager::GetInstance().TransformEvent(sourceId, targetId, text);
}

int32_t ConvertKeyCode(int32_t sourceId, int32_t targetId, int32_t keyCode) {
    return InputManager::GetInstance().ConvertKeyCode(sourceId, targetId, keyCode);
}

std::string GetLabelByKeyCode(int32_t id, int32_t keyCode) {
    return InputManager::GetInstance().GetLabelByKeyCode(id, keyCode);
}

std::string GetLabelByButtonCode(int32_t id, int32_t buttonCode) {
    return InputManager::GetInstance().GetLabelByButtonCode(id, buttonCode);
}

int32_t GetKeyCodeByLabel(int32_t id, std::string_view label) {
    return InputManager::GetInstance().GetKeyCodeByLabel(id, label);
}

int32_t GetButtonCodeByLabel(int32_t id, std::string_view label) {
    return InputManager::GetInstance().GetButtonCodeByLabel(id, label);
}

std::string LoadConfig(int32_t id, const std::string& path) {
    return InputManager::GetInstance().LoadConfig(id, path);
}

// The registry's result comes back unchanged, so a change to its codes reaches the callers of this
// function.
int32_t SaveConfig(int32_t id, const std::string& path, std::string_view text) {
    return InputManager::GetInstance().SaveConfig(id, path, text);
}

} // namespace input
