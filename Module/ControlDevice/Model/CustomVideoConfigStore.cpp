#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"

#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserDefaultsManager.h"
#include "Common/Tools/JsonCodable.h"
#include "Common/Tools/JsonNode.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace {

// A stored size component as pixels; none when it is not a finite number that fits (the file is outside input).
std::optional<int32_t> pixelCount(double value) {
    if (!std::isfinite(value) || value < double(std::numeric_limits<int32_t>::min()) ||
        value > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(value);
}

} // namespace

std::map<std::string, CustomVideoConfig> CustomVideoConfigStore::all() {
    auto& setting = KeyValueStorageManager::shared().customVideoConfig;
    auto whole = setting.get();
    if (!whole.empty())
        return whole;
    // Nothing readable as a whole: take the entries that still read on their own.
    auto stored = UserDefaultsManager::value(setting.key(), setting.level());
    const auto* bytes = stored ? stored->data() : nullptr;
    if (!bytes)
        return whole;
    auto document = json::Document::parse(std::span<const std::uint8_t>(*bytes));
    if (!document || !document->root().isObject())
        return whole;
    const json::Node root = document->root();
    for (std::size_t i = 0; i < root.size(); ++i) {
        auto entry = json::decode<CustomVideoConfig>(root.memberValue(i));
        if (entry)
            whole.emplace(std::string(root.memberName(i)), std::move(entry.value()));
    }
    return whole;
}

std::optional<CustomVideoConfig> CustomVideoConfigStore::entry(const std::string& deviceKey) {
    auto configs = all();
    auto found = configs.find(deviceKey);
    if (found == configs.end())
        return std::nullopt;
    return found->second;
}

void CustomVideoConfigStore::store(const std::string& deviceKey, const CustomVideoConfig& config) {
    auto configs = all();
    configs[deviceKey] = config;
    KeyValueStorageManager::shared().customVideoConfig.set(std::move(configs));
}

std::string CustomVideoConfigStore::describe(const CustomVideoConfig& config) {
    auto text = json::encode(config);
    return text ? text.value() : std::string();
}

SavedVideoSettings CustomVideoConfigStore::savedVideoSettings(const CustomVideoConfig& config) {
    SavedVideoSettings settings;
    settings.cursorCapture = config.willCursorCapture;
    settings.frameLimit = config.fps;
    settings.qualityLevel = config.frameQuality;
    switch (config.color.value_or(ColorSettingType::normal)) {
    case ColorSettingType::trueColor:
        settings.color = VideoColor::trueColor;
        break;
    case ColorSettingType::blackWhite:
        settings.color = VideoColor::blackWhite;
        break;
    case ColorSettingType::normal:
        settings.color = VideoColor::normal;
        break;
    }
    // A size that cannot be pixels counts as no saved choice: the controlled side decides.
    if (config.resolution) {
        const auto width = pixelCount(config.resolution->width);
        const auto height = pixelCount(config.resolution->height);
        if (width && height)
            settings.resolution = PixelSize{*width, *height};
    }
    settings.customBitrateOn = config.startCustomBitrate.value_or(false);
    if (config.customBitrateValue && *config.customBitrateValue >= INT32_MIN && *config.customBitrateValue <= INT32_MAX)
        settings.customBitrateMbps = static_cast<int>(*config.customBitrateValue);
    settings.hdr = config.useHDR == HDRSettingType::open;
    return settings;
}
