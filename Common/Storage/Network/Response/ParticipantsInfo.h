#pragma once

#include "Common/Storage/Network/Response/ConnectionTimer.h"
#include "Common/Tools/JsonCodable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

// A client that controls a device right now. Decoding starts its control-time counter; copies share it.
struct ParticipantsInfo {
    std::string clientId;
    std::string deviceId;
    std::string alias;
    std::int64_t platform = 0;
    // 2: joined by device code (remote assistance); anything else: ordinary control.
    std::optional<std::int64_t> connectTypeRaw;
    std::int64_t controlledTime = 0;
    std::shared_ptr<ConnectionTimer> controlledTimeTimer;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("client_id", &ParticipantsInfo::clientId),
                          json::field("device_id", &ParticipantsInfo::deviceId),
                          json::field("alias", &ParticipantsInfo::alias),
                          json::field("platform", &ParticipantsInfo::platform),
                          json::field("user_join_type", &ParticipantsInfo::connectTypeRaw),
                          json::field("controlled_time", &ParticipantsInfo::controlledTime)};
    }

    void jsonDidDecode();
};
