#pragma once

#include "Common/Common/ProductLineType.h"

#include <string>

// One product line's channel entry in the preferences.
struct ProductLineChannelData {
    ProductLineType productLine = ProductLineType::velkor;
    // The preferences key of the line's channel (AppInfo::channelKey).
    std::string key;
    std::string value = "nochannel";
};
