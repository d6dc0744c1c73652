#pragma once

#include "Common/Tools/JsonCodable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

// One change of the connection path the engine chose, as its JSON text describes it.
struct RecentlySelectedConnectionChangeInfo {
    std::string selectedConnectionQosInfo;
    std::string oldSelectedConnectionQosInfo;
    std::optional<std::int64_t> timestamp;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("selected_connection_qos_info",
                                      &RecentlySelectedConnectionChangeInfo::selectedConnectionQosInfo),
                          json::field("old_selected_connection_qos_info",
                                      &RecentlySelectedConnectionChangeInfo::oldSelectedConnectionQosInfo),
                          json::field("timestamp", &RecentlySelectedConnectionChangeInfo::timestamp)};
    }
};

// The misspelt key is part of the report format.
struct RecentlySelectedConnectionChangeInfos {
    std::vector<RecentlySelectedConnectionChangeInfo> recentlySelectedConnectionChangeInfos;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("recently_selected_connetion_change_info",
                                      &RecentlySelectedConnectionChangeInfos::recentlySelectedConnectionChangeInfos)};
    }
};
