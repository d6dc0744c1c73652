#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/Tools/JsonCodable.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// A device's applications in the service's order. One item that fails to decode fails the whole list.
struct ApplicationListResponse {
    std::vector<std::shared_ptr<ApplicationItemModel>> deviceAppList;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("device_app_list", &ApplicationListResponse::deviceAppList)};
    }

    // The stored form of the device page's cache: the list in the service's own coding.
    static constexpr std::string_view archiveClassName = "ApplicationListResponse";
    [[nodiscard]] std::optional<std::string> archive() const;
    [[nodiscard]] static std::optional<ApplicationListResponse> unarchive(std::string_view text);
};
