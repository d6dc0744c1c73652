#pragma once

#include "Common/Common/ProductLineChannelData.h"
#include "Common/Common/ProductLineType.h"

#include <optional>
#include <string>
#include <vector>

namespace VelkorUpdater {

using ::ProductLineChannelData;
using ::ProductLineType;

// The updater's facts about itself: its own bundle's version, build and identifier, its product line and its
// distribution channel. Each value is worked out once, on first use, and kept. Reads the main Bundle (the
// updater installs its own) and the standard Preferences (the updater's own file).
class AppInfo final {
public:
    AppInfo() = delete;

    [[nodiscard]] static std::string versionCode();
    [[nodiscard]] static std::string versionName();
    [[nodiscard]] static std::string bundleIdentifier();
    [[nodiscard]] static ProductLineType productLine();
    [[nodiscard]] static bool isOversea();
    // The first name in the bundle's "channel" resource folder, names holding "DS_Store" left out.
    [[nodiscard]] static std::optional<std::string> packageChannel();
    // The text saved under the channel key, an empty one included.
    [[nodiscard]] static std::optional<std::string> savedChannel();
    // The saved channel when it is a non-empty text; otherwise the package channel or the default, then saved.
    [[nodiscard]] static std::string channel();
    [[nodiscard]] static std::string channelKey();
    [[nodiscard]] static std::vector<ProductLineChannelData> allProductLineChannel();
    [[nodiscard]] static bool localIsSameProductLine();

    static void resetForTesting();
};

} // namespace VelkorUpdater
