/*
 * Describes the wake reply as optional fields, so an absent value stays distinct from false, an
 * empty string or 0. Code that needs plain values picks its own defaults.
 */
#pragma once

#include "Common/Tools/JsonCodable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

// How the service carries out a wake request, from the data of its reply.
struct WakeOnLanReqModel {
    std::optional<bool> isSameNetwork;
    std::optional<bool> isRouterWol;
    std::optional<std::string> routerType;
    std::optional<std::string> routerModel;
    std::optional<std::int64_t> assistCount;

    // Ties each JSON key to its member. A new field needs an entry here and in description(),
    // while the defaulted comparison picks it up by itself.
    static constexpr auto jsonFields() {
        return std::tuple{json::field("current_device_in_same_network", &WakeOnLanReqModel::isSameNetwork),
                          json::field("router_wol", &WakeOnLanReqModel::isRouterWol),
                          json::field("router_type", &WakeOnLanReqModel::routerType),
                          json::field("router_model", &WakeOnLanReqModel::routerModel),
                          json::field("assist_count", &WakeOnLanReqModel::assistCount)};
    }

    [[nodiscard]] std::string description() const;
    friend bool operator==(const WakeOnLanReqModel&, const WakeOnLanReqModel&) = default;
};
