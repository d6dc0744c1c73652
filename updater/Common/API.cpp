/*
 * Builds the header map that describes the updater for event uploads, from AppInfo, the current
 * locale and the clock.
 */
#include "updater/Common/API.h"

#include "Platform/Clock.h"
#include "Platform/Locale.h"
#include "updater/AppInfo.h"

#include <cmath>

namespace VelkorUpdater {

std::map<std::string, std::string> API::commonHeaders() {
    const Locale locale = Locale::current();
    const std::string region = locale.regionCode.value_or("None");
    // Missing locale parts have fallbacks: language "en" without a region gives "en-None", and
    // "None" for X-Param-CNT. The time stamp is floored, so 1700.9 is sent as 1700.
    return {
        {"X-Param-PLAT", "4"},
        {"X-Param-VN", AppInfo::versionName()},
        {"X-Param-VC", AppInfo::versionCode()},
        {"X-Param-PKGN", AppInfo::bundleIdentifier()},
        {"X-Param-CHN", AppInfo::channel()},
        {"X-Param-LANG", locale.languageCode.value_or("zh") + "-" + region},
        {"X-Param-CNT", region},
        {"X-Param-REL", "prod"},
        {"X-Param-client-id", ""},
        {"X-Param-OPR", "None"},
        {"X-Param-TS", std::to_string(std::int64_t(std::floor(Clock::current().wallTime())))},
    };
}

} // namespace VelkorUpdater
