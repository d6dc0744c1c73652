#pragma once

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/SwitchDevice/SwitchDeviceItemRootType.h"

#include <memory>

// One row of the device sidebar; `device` is set for `oneDevice` rows only.
struct SwitchDeviceItemData {
    SwitchDeviceItemRootType category = SwitchDeviceItemRootType::oneDevice;
    std::shared_ptr<DeviceModel> device;
};
