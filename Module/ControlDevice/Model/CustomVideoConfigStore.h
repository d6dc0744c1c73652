#pragma once

#include "Common/Storage/CustomVideoConfig.h"
#include "Proto/SavedVideoSettings.h"

#include <map>
#include <optional>
#include <string>

// The stored picture settings of every device, read entry by entry: an entry that does not decode costs only its
// own device its settings. The stored form is the one dictionary of KeyValueStorageManager.customVideoConfig.
class CustomVideoConfigStore final {
public:
    CustomVideoConfigStore() = delete;

    [[nodiscard]] static std::map<std::string, CustomVideoConfig> all();
    [[nodiscard]] static std::optional<CustomVideoConfig> entry(const std::string& deviceKey);
    // Writes the entry back with the other readable ones.
    static void store(const std::string& deviceKey, const CustomVideoConfig& config);
    // The entry's JSON text, for the log.
    [[nodiscard]] static std::string describe(const CustomVideoConfig& config);
    // The settings as the connect data and capture messages read them.
    [[nodiscard]] static SavedVideoSettings savedVideoSettings(const CustomVideoConfig& config);
};
