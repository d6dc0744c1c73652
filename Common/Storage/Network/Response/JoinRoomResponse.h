#pragma once

#include "Common/Tools/JsonCodable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

// A room to log into: joining a device's room, by device code or share, a fresh token, or the home connection's
// own room. Durations are milliseconds that must fit 32 bits.
struct JoinRoomResponse {
    std::string signalingServer;
    std::string token;
    std::optional<std::string> shareId;
    std::optional<std::string> deviceName;
    std::optional<std::vector<std::string>> signalingList;
    std::optional<std::int32_t> wsConnectTimeoutMs;
    // The service names this one without "_ms".
    std::optional<std::int32_t> maxReconnectDeltaMs;
    std::optional<std::string> reportToken;
    std::optional<std::string> reportUrl;
    std::optional<std::int32_t> streamerRetryDeltaMs;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("signaling_server", &JoinRoomResponse::signalingServer),
                          json::field("token", &JoinRoomResponse::token),
                          json::field("share_id", &JoinRoomResponse::shareId),
                          json::field("device_name", &JoinRoomResponse::deviceName),
                          json::field("signaling_list", &JoinRoomResponse::signalingList),
                          json::field("ws_connect_timeout_ms", &JoinRoomResponse::wsConnectTimeoutMs),
                          json::field("max_reconnect_delta", &JoinRoomResponse::maxReconnectDeltaMs),
                          json::field("report_token", &JoinRoomResponse::reportToken),
                          json::field("report_url", &JoinRoomResponse::reportUrl),
                          json::field("streamer_retry_delta_ms", &JoinRoomResponse::streamerRetryDeltaMs)};
    }
};
