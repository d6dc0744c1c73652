#pragma once

#include "Common/Tools/JsonCodable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

// One application of a remote device as the service describes it; shared by reference among the lists that hold
// it. Every member is optional: absent or null gives nothing, a value of the wrong type fails.
class ApplicationItemModel final {
public:
    std::optional<std::string> dappId;
    std::optional<std::string> appId;
    std::optional<std::int64_t> appType;
    std::optional<std::string> name;
    std::optional<std::string> iconUrl;
    std::optional<std::string> coverUrl;
    std::optional<std::string> targetPath;
    // 1: running on the device.
    std::optional<std::int64_t> appStatus;
    // Present: pinned.
    std::optional<std::int64_t> pinedAt;
    std::optional<std::int64_t> lastLaunchedAt;

    // Local state, never coded: the place in the row that shows it, and whether it is an empty slot.
    std::int64_t index = 0;
    bool isLocalData = false;

    // The cover's and the icon's address when the text is a well-formed absolute URL; nothing otherwise.
    [[nodiscard]] std::optional<std::string> coverURL() const;
    [[nodiscard]] std::optional<std::string> iconURL() const;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("dapp_id", &ApplicationItemModel::dappId),
                          json::field("app_id", &ApplicationItemModel::appId),
                          json::field("app_type", &ApplicationItemModel::appType),
                          json::field("name", &ApplicationItemModel::name),
                          json::field("icon_url", &ApplicationItemModel::iconUrl),
                          json::field("cover_url", &ApplicationItemModel::coverUrl),
                          json::field("target_path", &ApplicationItemModel::targetPath),
                          json::field("app_status", &ApplicationItemModel::appStatus),
                          json::field("pined_at", &ApplicationItemModel::pinedAt),
                          json::field("last_launched_at", &ApplicationItemModel::lastLaunchedAt)};
    }
};
