#pragma once

#include "Common/Common/ProductLineChannelData.h"
#include "Common/Common/ProductLineType.h"

#include <optional>
#include <string>
#include <vector>

// What request headers, analytics, paths and the launch sequence ask about the running build. Every value is
// worked out on first use, once per process (concurrent first readers wait for the one doing it), and kept: a
// later change of the preferences is seen by the next launch only. Reads the main Bundle and the standard
// Preferences.
class AppInfo final {
public:
    AppInfo() = delete;

    // "unknown" when the build does not say.
    [[nodiscard]] static std::string versionCode();
    [[nodiscard]] static std::string versionName();
    [[nodiscard]] static std::string bundleIdentifier();

    [[nodiscard]] static ProductLineType productLine();
    [[nodiscard]] static bool isOversea() { return productLine() == ProductLineType::brenvikOversea; }
    [[nodiscard]] static bool isVelkor() { return productLine() == ProductLineType::velkor; }

    // The name of the first file in the package's "channel" resource folder (".DS_Store" files left out).
    [[nodiscard]] static std::optional<std::string> packageChannel();
    // The text stored under the product line's channel key.
    [[nodiscard]] static std::optional<std::string> savedChannel();
    // The stored "channel" when it is not empty; otherwise the package channel, or "gw", which is then stored.
    [[nodiscard]] static std::string channel();

    // "channel" for the national line, the raw value followed by "channel" for the others.
    [[nodiscard]] static std::string channelKey(ProductLineType line);

    // Channel entries of the product lines present in the preferences (this build knows its own line only).
    [[nodiscard]] static std::vector<ProductLineChannelData> allProductLineChannel();
    // True when no stored entry belongs to another line; entries of other lines are removed.
    [[nodiscard]] static bool localIsSameProductLine();

    // Forgets every value worked out so far; tests use it to start over with other preferences or another bundle.
    static void resetForTesting();
};
