/*
 * Maps each kind of sidebar item to an image asset name and a localized title through two parallel
 * switches.
 */
#include "Module/SwitchDevice/SwitchDeviceItemRootType.h"

#include "Resources/Localizable.h"

std::string switchDeviceItemIcon(SwitchDeviceItemRootType type) {
    switch (type) {
    case SwitchDeviceItemRootType::remoteDevice:
        return "home_device_mine_icon";
    case SwitchDeviceItemRootType::allDevice:
        return "home_device_all_device_icon";
    case SwitchDeviceItemRootType::assistance:
        return "home_device_assistance_icon";
    case SwitchDeviceItemRootType::cloudPc:
        return "home_device_cloud_icon";
    // A device has no fixed icon, since its row picks one by platform. Leaving the switch here
    // returns the empty string, which the section header shows as an empty pixmap.
    case SwitchDeviceItemRootType::oneDevice:
        break;
    }
    return {};
}

std::string switchDeviceItemTitle(SwitchDeviceItemRootType type) {
    // Neither switch has a default, so a compiler that checks enum switches can flag a newly added
    // kind.
    switch (type) {
    case SwitchDeviceItemRootType::remoteDevice:
        return Localizable::Home::RemoteList::myDevice();
    case SwitchDeviceItemRootType::allDevice:
        return Localizable::Home::RemoteList::allDevice();
    case SwitchDeviceItemRootType::assistance:
        return Localizable::Assistance::title();
    case SwitchDeviceItemRootType::cloudPc:
        return Localizable::Home::RemoteList::cloudPC();
    case SwitchDeviceItemRootType::oneDevice:
        break;
    }
    return {};
}
