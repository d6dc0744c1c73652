#include "Module/ControlDevice/Model/ControlStateInfoModel.h"

#include "Common/Common/AppInfo.h"
#include "Common/Common/DeviceInfo.h"
#include "Extension/Double+Text.h"
#include "MorvithSDK/AnyValue.h"
#include "Resources/LocalizedTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Number and unit are kept together by a six-per-em space.
constexpr std::string_view kUnitSpace = "\u2006";

// The engine is expected to send finite values; anything else reads as 0.
double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

} // namespace

std::string ControlStateInfoModel::bandwidthText(double bitsPerSecond) const {
    const double x = finiteOrZero(bitsPerSecond);
    for (size_t i = 0; i + 1 < limits.size() && i < units.size(); ++i) {
        if (x < limits[i + 1])
            return fixedText(x / limits[i], 1) + std::string(kUnitSpace) + units[i];
    }
    return fixedText(x / limits[2], 1) + std::string(kUnitSpace) + units[2];
}

void ControlStateInfoModel::update(const ConnectionStats& stats) {
    const ConnectionMediaStats* media =
        stats.media_streams && !stats.media_streams->empty() ? &stats.media_streams->front() : nullptr;
    const double delay = media ? finiteOrZero(media->currentDelay) : 0;
    currentDelayNum = std::ceil(delay);
    frameTotalDelayNum = media ? media->frameTotalDelay : 0;
    const std::string bandwidth = bandwidthText(media ? media->bandWidth : 0);

    // The cap looks at the value before rounding: 999.01 is already over it.
    currentDelay = delay > 999 ? "999+" + std::string(kUnitSpace) + "ms"
                               : shortestText(currentDelayNum) + std::string(kUnitSpace) + "ms";
    frameTotalDelay = frameTotalDelayNum >= 1000 ? "999+" + std::string(kUnitSpace) + "ms"
                                                 : std::to_string(frameTotalDelayNum) + std::string(kUnitSpace) + "ms";

    const std::string unknown = LocalizedTable::text("Control.RemoteInfo.unknown");
    auto known = [&](const std::optional<std::string>& value) {
        return value && !value->empty() && *value != unknownString ? *value : unknown;
    };
    detailInfo.clear();
    auto put = [&](std::string_view key, std::string value) {
        detailInfo[LocalizedTable::text(key)] = std::move(value);
    };
    if (stats.protocol && stats.candidateType && *stats.candidateType != unknownString)
        put("Control.RemoteInfo.EncryptionChannel",
            upper(*stats.protocol) + " " + (lower(*stats.candidateType) == "relay" ? "relay" : "P2P"));
    else
        put("Control.RemoteInfo.EncryptionChannel", unknown);
    put("Control.RemoteInfo.bandWidth", bandwidth);
    put("Control.RemoteInfo.clientIp", known(stats.localIpAddress));
    put("Control.RemoteInfo.terminalIP", known(stats.remoteIpAddress));
    // This system as its user knows it, not the platform name and version the device record gives the service.
    put("Control.RemoteInfo.clientVersion", DeviceInfo::localOSName() + " v" + AppInfo::versionName());
    put("Control.RemoteInfo.clientSystem", DeviceInfo::localSystemName());
    put("Control.RemoteInfo.frame",
        media && media->actualFramerate >= 1 ? std::to_string(media->actualFramerate) : std::string("1"));
    put("Control.RemoteInfo.frameLatency", frameTotalDelay);
    if (media && media->encoder && media->decoder) {
        auto kind = [&](const std::string& value, std::string_view hardware, std::string_view software) {
            if (value == "hardware")
                return LocalizedTable::text(hardware);
            if (value == "software")
                return LocalizedTable::text(software);
            return unknown;
        };
        put("Control.RemoteInfo.encoderDecoder",
            kind(*media->encoder, "Control.RemoteInfo.hardwareEncoder", "Control.RemoteInfo.softwareEncoder") + "/" +
                kind(*media->decoder, "Control.RemoteInfo.hardwareDecoder", "Control.RemoteInfo.softwareDecoder"));
    } else {
        put("Control.RemoteInfo.encoderDecoder", unknown);
    }
    put("Control.RemoteInfo.codec", media ? known(media->codec) : unknown);
    put("Control.RemoteInfo.capture", media ? known(media->captureImpl) : unknown);

    lostRate = media ? std::round(finiteOrZero(media->currentPacketsLostRate) * 1000) / 10 : 0;
    put("Control.RemoteInfo.packageLost", Morvith::describeDouble(lostRate) + "%");
    isCapturingPerformance = stats.isCapturingPerformance;
}
