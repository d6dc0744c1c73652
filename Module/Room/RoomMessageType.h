#pragma once

#include <optional>
#include <string_view>

// The kinds of push text the service sends through a signalling room; each case is named by its text.
enum class RoomMessageType {
    device_info_changed,
    device_binded,
    device_unbind,
    share_device_info_changed,
    shared_device_binded,
    share_device_unbind,
    device_app_list_changed,
    trigger_device_app_list_refresh,
    trigger_upload_log,
    terminal_upgrade,
    performer_log_end,
    message_center_user_push,
    wake_on_lan,
};

[[nodiscard]] std::string_view rawValue(RoomMessageType type);
// Exact texts only.
[[nodiscard]] std::optional<RoomMessageType> roomMessageType(std::string_view text);
