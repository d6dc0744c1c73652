#pragma once

#include "Common/Tools/JsonCodable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

// One application as the service reports it after a pin, unpin or action; also the (empty) reply of a reboot.
struct ApplicationPinResponse {
    std::optional<std::string> dappId;
    std::optional<std::string> appId;
    std::optional<std::int64_t> appType;
    std::optional<std::string> name;
    std::optional<std::string> iconUrl;
    std::optional<std::string> targetPath;
    std::optional<std::int64_t> appStatus;
    std::optional<std::int64_t> pinedAt;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("dapp_id", &ApplicationPinResponse::dappId),
                          json::field("app_id", &ApplicationPinResponse::appId),
                          json::field("app_type", &ApplicationPinResponse::appType),
                          json::field("name", &ApplicationPinResponse::name),
                          json::field("icon_url", &ApplicationPinResponse::iconUrl),
                          json::field("target_path", &ApplicationPinResponse::targetPath),
                          json::field("app_status", &ApplicationPinResponse::appStatus),
                          json::field("pined_at", &ApplicationPinResponse::pinedAt)};
    }
};
