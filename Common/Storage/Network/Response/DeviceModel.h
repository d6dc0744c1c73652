#pragma once

#include "Common/Storage/Network/Response/DeviceLocalStatus.h"
#include "Common/Storage/Network/Response/DeviceStatus.h"
#include "Common/Storage/Network/Response/ParticipantsInfo.h"
#include "Common/Tools/JsonCodable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

// One device of the account, shared by reference (std::shared_ptr) among the pages that show it. Records are
// equal when their device ids are.
class DeviceModel final {
public:
    std::string deviceID;
    std::string alias;
    Default<DeviceStatus> status;
    std::vector<ParticipantsInfo> participantsInfo;
    std::string wallpaperUrl;
    std::int64_t platform = 0;
    // Required in a reply; nothing in records built locally.
    std::optional<std::string> versionName;
    std::optional<bool> supportWOL;

    // Local state, never coded.
    DeviceLocalStatus localStatus = DeviceLocalStatus::online;
    std::optional<ParticipantsInfo> connectByOtherInfo;
    bool isCurrent = false;
    bool isLocalData = false;
    std::string localDeviceID;

    DeviceModel() = default;
    // A record built locally, for this Mac or for a device reached by device code.
    DeviceModel(std::string deviceID, std::string alias, DeviceStatus status,
                std::vector<ParticipantsInfo> participantsInfo, std::string wallpaperUrl, std::int64_t platform);

    // Read in this order; the first member that fails ends the decoding. The status must be the plain raw value.
    static constexpr auto jsonFields() {
        return std::tuple{json::field("wallpaper_url", &DeviceModel::wallpaperUrl),
                          json::field("device_id", &DeviceModel::deviceID),
                          json::field("alias", &DeviceModel::alias),
                          json::field("platform", &DeviceModel::platform),
                          json::required("status", &DeviceModel::status),
                          json::field("participants_info", &DeviceModel::participantsInfo),
                          json::required("version_name", &DeviceModel::versionName),
                          json::lenient("support_wol", &DeviceModel::supportWOL)};
    }
    // The record is sent nowhere; it encodes as an empty object.
    static constexpr auto jsonEncodeFields() { return std::tuple{}; }

    // The wallpaper's address when the text is one.
    [[nodiscard]] std::optional<std::string> wallpaperURL() const;
    // The text when it is an absolute address (the rule every address of the service's records follows).
    [[nodiscard]] static std::optional<std::string> absoluteAddress(const std::string& text);

    friend bool operator==(const DeviceModel& a, const DeviceModel& b) { return a.deviceID == b.deviceID; }
};

template <> struct std::hash<DeviceModel> {
    std::size_t operator()(const DeviceModel& device) const noexcept {
        return std::hash<std::string>{}(device.deviceID);
    }
};
