#pragma once

#include "Common/Storage/Network/Response/ConfiguresResponse.h"
#include "Common/Tools/JsonCodable.h"

#include <optional>
#include <tuple>

// The switches the service sets for this client, with the configuration reply they came from.
struct OnlineParameter {
    bool fileTransfer = false;
    std::optional<ConfiguresResponse> configures;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("fileTransfer", &OnlineParameter::fileTransfer),
                          json::field("configures", &OnlineParameter::configures)};
    }
};
