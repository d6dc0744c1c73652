#include "Common/Common/AppInfo.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIUserSession.h"
#include "Platform/Clock.h"
#include "Platform/Locale.h"

#include <cmath>

APIHeaderSources API::currentHeaderSources() {
    APIHeaderSources sources;
    sources.versionName = AppInfo::versionName();
    sources.versionCode = AppInfo::versionCode();
    sources.bundleIdentifier = AppInfo::bundleIdentifier();
    sources.channel = AppInfo::channel();
    sources.selectedLanguage = APIUserSession::currentSelectedLanguage();
    const Locale locale = Locale::current();
    sources.localeLanguage = locale.languageCode;
    sources.localeRegion = locale.regionCode;
    sources.machineUUID = DeviceInfo::machineUUID();
    sources.now = Clock::current().wallTime();
    sources.token = APIUserSession::currentToken();
    sources.userID = APIUserSession::currentUserID();
    sources.deviceID = DeviceInfo::deviceID();
    sources.isOversea = AppInfo::isOversea();
    return sources;
}

std::map<std::string, std::string> API::makeHeaders(const APIHeaderSources& s) {
    std::string language;
    if (s.selectedLanguage == "English")
        language = "en";
    else if (s.selectedLanguage == "简体中文")
        language = "zh";
    else
        language = s.localeLanguage.value_or("");
    const std::string region = s.localeRegion.value_or("None");

    std::map<std::string, std::string> headers;
    headers["X-Param-PLAT"] = "4";
    headers["X-Param-VN"] = s.versionName;
    headers["X-Param-VC"] = s.versionCode;
    headers["X-Param-PBDN"] = s.bundleIdentifier;
    headers["X-Param-CHN"] = s.channel;
    headers["X-Param-LANG"] = language + "-" + region;
    headers["X-Param-CNT"] = region;
    headers["X-Param-REL"] = "prod";
    // Without a machine identifier every request names itself anew.
    headers["X-Param-client-id"] = s.machineUUID ? *s.machineUUID : DeviceInfo::randomUUID();
    headers["X-Param-OPR"] = "None";
    headers["X-Param-TS"] = std::to_string(static_cast<long long>(std::trunc(s.now)));
    if (s.token)
        headers["Authorization"] = "Bearer " + *s.token;
    if (s.userID)
        headers["X-Param-user-id"] = *s.userID;
    if (s.deviceID)
        headers["X-Param-device-id"] = *s.deviceID;
    if (s.isOversea)
        headers["X-Param-ENT"] = "global-kavo";
    return headers;
}

std::map<std::string, std::string> API::headers() {
    return makeHeaders(currentHeaderSources());
}
