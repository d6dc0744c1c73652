#include "Common/Storage/Network/Response/DevicePlatform.h"

DevicePlatform devicePlatform(std::int64_t code) {
    if (code < 1 || code > 5)
        return DevicePlatform::windows;
    return static_cast<DevicePlatform>(code);
}

std::string_view iconName(DevicePlatform platform) {
    switch (platform) {
    case DevicePlatform::windows:
        return "icon_WinPC_40";
    case DevicePlatform::android:
        return "icon_Androidphone_40";
    case DevicePlatform::iOS:
        return "icon_iPhone_40";
    case DevicePlatform::mac:
        return "icon_macOSPC_40";
    case DevicePlatform::tv:
        return "icon_AndroidTV_40";
    }
    return "icon_WinPC_40";
}
