#pragma once

#include <optional>
#include <string>
#include <vector>

// One row of the device info table: the name first, the value last.
struct DeviceInfoCellModel {
    std::optional<std::vector<std::string>> detailData;
};

enum class DeviceInfoCellRowType { DeviceInfoCellRowTypeNormal, DeviceInfoCellRowTypeFirst, DeviceInfoCellRowTypeLast };
