#include "Module/Room/RoomMessageType.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 13> kRawValues = {
    "device_info_changed",  "device_binded",       "device_unbind",           "share_device_info_changed",
    "shared_device_binded", "share_device_unbind", "device_app_list_changed", "trigger_device_app_list_refresh",
    "trigger_upload_log",   "terminal_upgrade",    "performer_log_end",       "message_center_user_push",
    "wake_on_lan"};

} // namespace

std::string_view rawValue(RoomMessageType type) {
    return kRawValues[static_cast<size_t>(type)];
}

std::optional<RoomMessageType> roomMessageType(std::string_view text) {
    for (size_t i = 0; i < kRawValues.size(); ++i) {
        if (kRawValues[i] == text)
            return static_cast<RoomMessageType>(i);
    }
    return std::nullopt;
}
