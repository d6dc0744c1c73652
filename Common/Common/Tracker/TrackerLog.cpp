/*
 * Builds the public parameters in two stages: currentSources() reads the live state of the process
 * into a plain struct, and makePublicParameters() turns that struct into string entries without
 * reading global state. The mapping can therefore be run on hand-made sources.
 */
#include "Common/Common/Tracker/TrackerLog.h"

#include "Common/Common/AppInfo.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/Storage/UserManager.h"
#include "Common/Tools/NetworkMonitor.h"
#include "Platform/Locale.h"
#include "Platform/Reachability.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

std::string lowered(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string uppered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

} // namespace

Pindle::AnyValue::Map TrackerLog::publicParameters() {
    return makePublicParameters(currentSources());
}

TrackerLog::PublicParameterSources TrackerLog::currentSources() {
    PublicParameterSources sources;
    sources.deviceID = DeviceInfo::deviceID();
    auto& user = UserManager::shared();
    sources.userID = user.userID.get();
    sources.email = user.email.get();
    sources.channel = AppInfo::channel();
    sources.versionCode = AppInfo::versionCode();
    sources.versionName = AppInfo::versionName();
    sources.networkReachable = Reachability::isNetworkReachable();
    sources.connectionType = NetworkMonitor::shared().currentConnectionType();
    sources.osVersion = DeviceInfo::current().system_version;
    const Locale locale = Locale::current();
    sources.languageCode = locale.languageCode;
    sources.regionCode = locale.regionCode;
    return sources;
}

Pindle::AnyValue::Map TrackerLog::makePublicParameters(const PublicParameterSources& sources) {
    // Keyed by the enumeration, so a misspelt key does not compile; the names that are sent come
    // in at the end through rawValue().
    std::map<PublicParameterKey, std::string> values;
    using K = PublicParameterKey;
    if (sources.deviceID)
        values[K::velkor_device_id] = *sources.deviceID;
    // The user ID alone decides the status. Without one its key is left out and the status is
    // "guest"; an ID that is present but empty still counts as "login".
    if (sources.userID) {
        values[K::velkor_user_id] = *sources.userID;
        values[K::user_status] = "login";
    } else {
        values[K::user_status] = "guest";
    }
    if (sources.email)
        values[K::user_mail] = *sources.email;
    values[K::app_channel] = sources.channel;
    values[K::app_version_code] = sources.versionCode;
    values[K::app_version_name] = sources.versionName;
    // Reachability outranks the connection type: with wifi as the monitor's last state but no
    // reachable network, the entry is "unavailable".
    if (!sources.networkReachable) {
        values[K::network_type] = "unavailable";
    } else {
        switch (sources.connectionType) {
        case NetworkInterfaceType::wifi:
            values[K::network_type] = "wifi";
            break;
        case NetworkInterfaceType::cellular:
            values[K::network_type] = "cellular";
            break;
        case NetworkInterfaceType::wiredEthernet:
            values[K::network_type] = "ethernet";
            break;
        default:
            values[K::network_type] = "unknown";
            break;
        }
    }
    values[K::device_type] = "desktop";
    values[K::device_platform] = "Mac";
    values[K::device_os_version] = sources.osVersion;
    // Language in lower case and region in upper case: "EN" and "us" give "en-US". With neither
    // known the entry is "none-NONE", so the key is present in either case.
    values[K::device_language] =
        lowered(sources.languageCode.value_or("none")) + "-" + uppered(sources.regionCode.value_or("NONE"));

    Pindle::AnyValue::Map parameters;
    // The raw names are all different, so emplace drops no entry.
    for (auto& [key, value] : values)
        parameters.emplace(std::string(rawValue(key)), std::move(value));
    return parameters;
}
