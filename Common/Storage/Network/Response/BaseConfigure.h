#pragma once

#include "Common/Storage/Network/Response/VersionPopUpInfo.h"
#include "Common/Tools/JsonCodable.h"

#include <optional>
#include <tuple>

// The common form of one client configuration: a switch and the pop-up that may announce it.
struct BaseConfigure {
    bool enable = false;
    std::optional<VersionPopUpInfo> popUpInfo;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("enable", &BaseConfigure::enable),
                          json::field("popUpInfo", &BaseConfigure::popUpInfo)};
    }
};
