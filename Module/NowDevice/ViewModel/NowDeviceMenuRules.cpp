/*
 * Decides which More menu items a device gets and maps a clicked title back to an action, with
 * both sides relying on the same localized strings.
 */
#include "Module/NowDevice/ViewModel/NowDeviceMenuRules.h"

#include "Resources/Localizable.h"

NowDeviceMenuItems NowDeviceMenuRules::items(DeviceLocalStatus status, bool canWakeOnLan, bool canDelete) {
    NowDeviceMenuItems items;
    const bool offline = status == DeviceLocalStatus::offline;
    // Restart needs a running device, so restart and wakeOnLan never show together; an offline
    // device that can be woken gets neither.
    items.restart = !offline;
    // An offline device that cannot be woken over the network is offered the power-on guide instead.
    items.wakeOnLan = offline && !canWakeOnLan;
    items.removeEnabled = canDelete;
    items.removeImage = canDelete ? "icon_device_remove" : "icon_device_remove_disable";
    return items;
}

// Titles are compared with the strings at call time, so a title built in another language yields
// none.
NowDeviceMenuAction NowDeviceMenuRules::action(const std::string& title) {
    if (title == Localizable::NowDevice::More::restart())
        return NowDeviceMenuAction::restart;
    if (title == Localizable::NowDevice::More::rename())
        return NowDeviceMenuAction::rename;
    if (title == Localizable::NowDevice::More::remove())
        return NowDeviceMenuAction::remove;
    if (title == Localizable::NowDevice::wakeOnLan())
        return NowDeviceMenuAction::offlineBootGuide;
    return NowDeviceMenuAction::none;
}
