#include "Module/ControlDevice/Model/NegotiateInfo.h"

#include "Common/Log/Log.h"
#include "Resources/LocalizedTable.h"

#include <algorithm>
#include <functional>

namespace {

using Support = NegotiateInfoSupportResult;
using Entry = NegotiateMaxFrameQuality;

// The quality an entry must reach: automatic, fast and custom ask for nothing in particular.
int32_t requiredQuality(FrameQualityType quality) {
    switch (quality) {
    case FrameQualityType::general:
        return 2;
    case FrameQualityType::hd:
        return 3;
    case FrameQualityType::bluray:
        return 4;
    default:
        return 0;
    }
}

int32_t chromaNumber(ColorSettingType color) {
    switch (color) {
    case ColorSettingType::trueColor:
        return 3;
    case ColorSettingType::blackWhite:
        return 4;
    case ColorSettingType::normal:
        break;
    }
    return 1;
}

bool isHDREntry(const Entry& entry) {
    return entry.bitDepth >= 10;
}

bool hdrCapable(const std::vector<NegotiateMaxFpsInfo>& displays) {
    return std::any_of(displays.begin(), displays.end(), [](const auto& display) { return display.hdr == 0; });
}

const Entry* firstEntry(const std::vector<Entry>& entries, const std::function<bool(const Entry&)>& matches) {
    auto found = std::find_if(entries.begin(), entries.end(), matches);
    return found == entries.end() ? nullptr : &*found;
}

Support grade(const Entry& entry) {
    return entry.result == -1 ? Support::controllerNotSupport : Support::controlledNotSupport;
}

void logInput(std::string_view prefix, const NegotiateInfoMatchInput& input) {
    Log::info(std::string(prefix) + std::to_string(rawValue(input.chromaSampling)) + "-quality:" +
              std::to_string(rawValue(input.quality)) + "-bitDepth:" + std::to_string(rawValue(input.bitDepth)));
}

NegotiateInfoMatchReason message(std::string_view key) {
    return {std::nullopt, LocalizedTable::text(key), std::nullopt};
}

NegotiateInfoMatchReason question(std::string_view prefix) {
    const std::string base(prefix);
    return {LocalizedTable::text(base + ".title"), LocalizedTable::text(base + ".message"),
            LocalizedTable::text(base + ".confirm")};
}

} // namespace

std::optional<NegotiateInfo> NegotiateInfo::decode(std::string_view text) {
    auto decoded = json::decode<NegotiateInfo>(text);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.value());
}

Support NegotiateInfo::supportFrameQuality(const NegotiateInfoMatchInput& input) const {
    logInput("控制页-协商-更改画质-入参-color:", input);
    const int32_t chroma = chromaNumber(input.chromaSampling);
    const bool hdr = input.bitDepth == HDRSettingType::open;
    const Entry* entry = firstEntry(maxFrameQualityInfos,
                                    [&](const Entry& e) { return e.chromaSampling == chroma && isHDREntry(e) == hdr; });
    if (!entry || entry->result < 0)
        return Support::notSupport;
    return entry->frameQuality < requiredQuality(input.quality) ? Support::notMatchFrameQuality : Support::support;
}

Support NegotiateInfo::supportColor(const NegotiateInfoMatchInput& input) const {
    logInput("控制页-协商-更改真彩-入参-color:", input);
    if (input.chromaSampling == ColorSettingType::normal)
        return Support::support;
    if (maxFrameQualityInfos.empty())
        return Support::notSupport;
    const int32_t chroma = chromaNumber(input.chromaSampling);
    const int32_t required = requiredQuality(input.quality);
    const bool hdr = input.bitDepth == HDRSettingType::open;
    if (const Entry* usable = firstEntry(maxFrameQualityInfos, [&](const Entry& e) {
            return e.chromaSampling == chroma && isHDREntry(e) == hdr && e.result == 0;
        }))
        return usable->frameQuality < required ? Support::notMatchFrameQuality : Support::support;
    if (hdr) {
        if (const Entry* standard = firstEntry(maxFrameQualityInfos, [&](const Entry& e) {
                return e.chromaSampling == chroma && !isHDREntry(e) && e.result == 0;
            }))
            return standard->frameQuality >= required ? Support::closeHDR : Support::controllerNotSupport;
    }
    if (const Entry* standard = firstEntry(
            maxFrameQualityInfos, [&](const Entry& e) { return e.chromaSampling == chroma && !isHDREntry(e); }))
        return grade(*standard);
    return Support::notSupport;
}

Support NegotiateInfo::supportHDR(const NegotiateInfoMatchInput& input) const {
    logInput("控制页-协商-更改HDR-入参-color:", input);
    if (input.bitDepth != HDRSettingType::open)
        return Support::support;
    if (!hdrCapable(localMaxFpsInfos))
        return Support::controllerNotSupport;
    const int32_t chroma = chromaNumber(input.chromaSampling);
    const int32_t required = requiredQuality(input.quality);
    const bool remoteHDR = hdrCapable(maxFpsInfos);
    if (const Entry* usable = firstEntry(maxFrameQualityInfos, [&](const Entry& e) {
            return e.chromaSampling == chroma && isHDREntry(e) && e.result == 0;
        })) {
        if (usable->frameQuality < required)
            return Support::notMatchFrameQuality;
        return remoteHDR ? Support::support : Support::controlledNotSupport;
    }
    auto firstHDR420 = [&](bool usableOnly) {
        return firstEntry(maxFrameQualityInfos, [&](const Entry& e) {
            return e.chromaSampling == 1 && isHDREntry(e) && (!usableOnly || e.result == 0);
        });
    };
    switch (input.chromaSampling) {
    case ColorSettingType::normal:
        if (const Entry* entry = firstHDR420(false))
            return grade(*entry);
        return Support::notSupport;
    case ColorSettingType::trueColor:
        if (maxFrameQualityInfos.empty())
            return Support::notSupport;
        if (const Entry* entry = firstHDR420(true)) {
            if (entry->frameQuality < required)
                return Support::controllerNotSupport;
            return remoteHDR ? Support::closeColor : Support::controlledNotSupport;
        }
        if (const Entry* entry = firstHDR420(false))
            return grade(*entry);
        return Support::notSupport;
    case ColorSettingType::blackWhite:
        break;
    }
    return Support::notSupport;
}

std::optional<NegotiateInfoMatchReason> NegotiateInfo::frameQualityNotSupportReason(Support result) {
    if (result == Support::support)
        return std::nullopt;
    return message("Control.Menu.NegotiateInfo.FrameQuality.error");
}

std::optional<NegotiateInfoMatchReason> NegotiateInfo::colorNotSupportReason(Support result) {
    switch (result) {
    case Support::support:
        return std::nullopt;
    case Support::notMatchFrameQuality:
        return message("Control.Menu.NegotiateInfo.Color.Not.Match.Frame.quality");
    case Support::controllerNotSupport:
        return message("Control.Menu.NegotiateInfo.Color.Not.Controller.support");
    case Support::closeHDR:
        return question("Control.Menu.NegotiateInfo.Color.Close.HDR");
    default:
        return message("Control.Menu.NegotiateInfo.Color.Not.Controlled.support");
    }
}

std::optional<NegotiateInfoMatchReason> NegotiateInfo::hdrNotSupportReason(Support result) {
    switch (result) {
    case Support::support:
        return std::nullopt;
    case Support::notMatchFrameQuality:
        return message("Control.Menu.NegotiateInfo.HDR.Not.Match.Frame.quality");
    case Support::controllerNotSupport:
        return message("Control.Menu.NegotiateInfo.HDR.Not.Controller.support");
    case Support::closeColor:
        return question("Control.Menu.NegotiateInfo.HDR.Close.Color");
    default:
        return message("Control.Menu.NegotiateInfo.HDR.Not.Controlled.support");
    }
}

std::string_view describe(Support result) {
    switch (result) {
    case Support::notSupport:
        return "notSupport";
    case Support::support:
        return "support";
    case Support::notMatchFrameQuality:
        return "notMatchFrameQuality";
    case Support::controlledNotSupport:
        return "controlledNotSupport";
    case Support::controllerNotSupport:
        return "controllerNotSupport";
    case Support::closeColor:
        return "closeColor";
    case Support::closeHDR:
        return "closeHDR";
    }
    return "notSupport";
}
