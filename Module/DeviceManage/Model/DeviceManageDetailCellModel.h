#pragma once

#include <optional>
#include <string>
#include <vector>

// One row of the detail panel: the first text is its title, the last its value.
struct DeviceManageDetailCellModel {
    std::optional<std::vector<std::string>> detailData;
    bool editCanEdit = true;
};
