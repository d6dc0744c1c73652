#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/Tools/JsonCodable.h"

#include <memory>
#include <tuple>
#include <vector>

// A device's applications in the service's order. One item that fails to decode fails the whole list.
struct ApplicationListResponse {
    std::vector<std::shared_ptr<ApplicationItemModel>> deviceAppList;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("device_app_list", &ApplicationListResponse::deviceAppList)};
    }
};
