#include "Module/HomeDevice/ViewModel/HomeDeviceCardLooks.h"

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Resources/Localizable.h"

#include <vector>

namespace HomeDeviceCardLooks {

namespace {

// Byte offsets of the code points of a UTF-8 text, with the end as the last entry. A stray byte counts alone.
std::vector<size_t> characterStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size();) {
        starts.push_back(i);
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        for (size_t k = 1; k < length; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        }
        i += length;
    }
    starts.push_back(text.size());
    return starts;
}

} // namespace

std::string shortenedInMiddle(const std::string& text, const TextWidth& widthOf, double maxWidth) {
    const auto starts = characterStarts(text);
    const size_t count = starts.size() - 1;
    if (count < 2 || !widthOf || widthOf(text) <= maxWidth)
        return text;
    std::string fitting = "...";
    for (size_t i = 0; i + 1 <= count / 2; ++i) {
        std::string candidate = text.substr(0, starts[i]) + "..." + text.substr(starts[count - i]);
        if (widthOf(candidate) > maxWidth)
            return fitting;
        fitting = std::move(candidate);
    }
    // Every candidate fits: the longest of them, never the text that did not.
    return fitting;
}

DeviceLocalStatus cardStatus(const DeviceModel* device) {
    return device ? device->localStatus : DeviceLocalStatus::offline;
}

std::string connectIconForPlatform(std::int64_t platform) {
    switch (platform) {
    case 2:
    case 3:
        return "home_device_connect_icon_mobile";
    case 4:
        return "home_device_connect_icon_mac";
    case 5:
        return "home_device_connect_icon_tv";
    default:
        return "home_device_connect_icon_win";
    }
}

std::optional<WallpaperLook> wallpaperLook(const DeviceModel* device, const TextWidth& medium13) {
    WallpaperLook look;
    switch (cardStatus(device)) {
    case DeviceLocalStatus::online:
        look.onlineBadgeShown = true;
        return look;
    case DeviceLocalStatus::offline:
        look.mask = StatusMask::offline;
        return look;
    case DeviceLocalStatus::beConnect:
        return std::nullopt;
    case DeviceLocalStatus::hasConnectByLocal:
    case DeviceLocalStatus::hasConnectByOther:
        break;
    }
    const bool local = device->localStatus == DeviceLocalStatus::hasConnectByLocal;
    look.connectBlockShown = true;
    look.mask = StatusMask::used;
    const std::string alias = device->participantsInfo.empty() ? std::string() : device->participantsInfo.front().alias;
    const std::string name = shortenedInMiddle(alias, medium13, 200);
    if (local) {
        look.connectIcon = "home_device_connect_icon";
        look.connectTitle = Localizable::Home::Device::beLocalControlle(name);
        look.highlighted = Localizable::Home::Device::local() + name;
        look.buttonTitle = Localizable::HomeView::ComputerCard::Show::window();
    } else {
        look.connectIcon =
            connectIconForPlatform(device->connectByOtherInfo ? device->connectByOtherInfo->platform : 0);
        look.connectTitle = Localizable::Home::Device::beRemoteControlle(name);
        look.highlighted = name;
        look.buttonTitle = Localizable::Home::Device::takeOverRemoteController();
    }
    return look;
}

std::optional<ChipLook> chipLook(const DeviceModel* device) {
    switch (cardStatus(device)) {
    case DeviceLocalStatus::online:
        return ChipLook{"White", "color-choose-device-online", Localizable::Choose::Device::online()};
    case DeviceLocalStatus::offline:
        return ChipLook{"color-choose-device-offline-bg", "color-choose-device-offline",
                        Localizable::Choose::Device::offline()};
    case DeviceLocalStatus::beConnect:
        return std::nullopt;
    case DeviceLocalStatus::hasConnectByLocal:
        return ChipLook{"White", "color-choose-device-online", Localizable::Choose::Device::connect()};
    case DeviceLocalStatus::hasConnectByOther:
        return ChipLook{"White", "color-choose-device-employ", Localizable::Choose::Device::beOccupied()};
    }
    return std::nullopt;
}

bool fileTransferEnabled(const DeviceModel* device) {
    return device && device->localStatus != DeviceLocalStatus::offline;
}

std::string deviceCountLabel(std::int64_t total) {
    if (total < 0)
        return "(0)";
    if (total >= 10)
        return "(9+)";
    return "(" + std::to_string(total) + ")";
}

PinLook pinLook(bool pinned, PinState state) {
    switch (state) {
    case PinState::normal:
        return pinned ? PinLook{"color-home-device-on-pin-normal", 1.0, true}
                      : PinLook{"color-home-device-un-pin-normal", 0.8, false};
    case PinState::hover:
        return pinned ? PinLook{"color-home-device-on-pin-hover", 1.0, true}
                      : PinLook{"color-home-device-un-pin-hover", 0.9, false};
    case PinState::pressed:
        return pinned ? PinLook{"color-home-device-on-pin-click", 0.9, true}
                      : PinLook{"color-home-device-un-pin-click", 0.8, false};
    }
    return {};
}

bool shortcutIsLive(const DeviceModel* device) {
    if (!device)
        return false;
    const auto status = device->localStatus;
    return status == DeviceLocalStatus::online || status == DeviceLocalStatus::hasConnectByLocal ||
           status == DeviceLocalStatus::hasConnectByOther;
}

std::optional<bool> shortcutOfflineMask(const DeviceModel* device) {
    if (!device || device->localStatus == DeviceLocalStatus::offline)
        return true;
    if (shortcutIsLive(device))
        return false;
    return std::nullopt;
}

Ruvane::Point moreMenuOrigin(const Ruvane::Rect& moreAreaInPanel, const Ruvane::Rect& panelInSuperview) {
    return {panelInSuperview.x + moreAreaInPanel.x - 36, panelInSuperview.y + moreAreaInPanel.y - 13};
}

} // namespace HomeDeviceCardLooks
