#pragma once

#include "Common/Storage/Network/Response/ParticipantsInfo.h"

#include <cstdint>
#include <optional>
#include <string>

// A controller as the service lists it; `joinType` 2 joined for assistance.
inline ParticipantsInfo controller(const std::string& clientId, std::optional<std::int64_t> joinType,
                                   const std::string& deviceId = "other-pc", std::int64_t platform = 1) {
    ParticipantsInfo info;
    info.clientId = clientId;
    info.deviceId = deviceId;
    info.alias = "PC " + clientId;
    info.platform = platform;
    info.connectTypeRaw = joinType;
    return info;
}
