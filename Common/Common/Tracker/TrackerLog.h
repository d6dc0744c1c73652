#pragma once

#include "Extension/RawEnum.h"
#include "Pindle/Base/AnyValue.h"
#include "Platform/NetworkPathMonitor.h"

#include <optional>
#include <string>

// The program's vocabulary of the analytics library: the public parameters sent with every one of its events, and
// the declared event enumerations (TrackerLog+Events.h).
class TrackerLog final {
public:
    enum class PublicParameterKey {
        velkor_device_id,
        velkor_user_id,
        user_mail,
        user_status,
        app_channel,
        app_version_code,
        app_version_name,
        network_type,
        device_type,
        device_platform,
        device_os_version,
        device_language,
    };

    // What the public parameters are made of.
    struct PublicParameterSources {
        std::optional<std::string> deviceID;
        std::optional<std::string> userID;
        std::optional<std::string> email;
        std::string channel;
        std::string versionCode;
        std::string versionName;
        bool networkReachable = false;
        NetworkInterfaceType connectionType = NetworkInterfaceType::other;
        std::string osVersion;
        std::optional<std::string> languageCode;
        std::optional<std::string> regionCode;
    };

    TrackerLog() = delete;

    // Built anew at every call, from the settings, the user record, the application and device information, the
    // system's reachability and the connectivity monitor's last state. Safe on any thread.
    [[nodiscard]] static Pindle::AnyValue::Map publicParameters();
    [[nodiscard]] static PublicParameterSources currentSources();
    [[nodiscard]] static Pindle::AnyValue::Map makePublicParameters(const PublicParameterSources& sources);
};

template <> struct RawValues<TrackerLog::PublicParameterKey> {
    using K = TrackerLog::PublicParameterKey;
    static constexpr auto cases = std::to_array<RawCase<K>>({
        {K::velkor_device_id, "velkor_device_id"},
        {K::velkor_user_id, "velkor_user_id"},
        {K::user_mail, "user_mail"},
        {K::user_status, "user_status"},
        {K::app_channel, "app_channel"},
        {K::app_version_code, "app_version_code"},
        {K::app_version_name, "app_version_name"},
        {K::network_type, "network_type"},
        {K::device_type, "device_type"},
        {K::device_platform, "device_platform"},
        {K::device_os_version, "device_os_version"},
        {K::device_language, "device_language"},
    });
};
