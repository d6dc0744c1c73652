#pragma once

#include "Common/Storage/Network/Response/DeviceModel.h"

#include <memory>

// One row of the all-devices page.
struct DeviceListCellModel {
    std::shared_ptr<DeviceModel> deviceData;
};
