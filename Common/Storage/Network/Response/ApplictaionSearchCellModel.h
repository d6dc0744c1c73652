#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"

#include <cstdint>
#include <memory>
#include <optional>

// Which kind of row of the application list a row model is.
enum class ApplictaionSearchCellStatus : std::int64_t {
    normal = 0,
    // The tip row that closes the list.
    searchTirp = 1,
    serrchNoResult = 2,
};

// The state of an application row.
enum class ApplicationNormalCellStatus : std::int64_t {
    preload = 0,
    normal = 1,
    // The device cannot be reached now.
    disable = 2,
};

[[nodiscard]] constexpr std::optional<ApplictaionSearchCellStatus> applictaionSearchCellStatus(std::int64_t raw) {
    if (raw >= 0 && raw <= 2)
        return static_cast<ApplictaionSearchCellStatus>(raw);
    return std::nullopt;
}

[[nodiscard]] constexpr std::optional<ApplicationNormalCellStatus> applicationNormalCellStatus(std::int64_t raw) {
    if (raw >= 0 && raw <= 2)
        return static_cast<ApplicationNormalCellStatus>(raw);
    return std::nullopt;
}

// One row of the application list; the item is shared with the model's list.
struct ApplictaionSearchCellModel {
    std::shared_ptr<ApplicationItemModel> application;
    ApplictaionSearchCellStatus cellStatus = ApplictaionSearchCellStatus::normal;
    ApplicationNormalCellStatus normalCellStatus = ApplicationNormalCellStatus::normal;
};
