#pragma once

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/SwitchDevice/SwitchDeviceItemRootType.h"

#include <memory>
#include <vector>

// One item of the device sidebar: a section or a row. `device` is set for `oneDevice` items only; sections list
// their rows in `childrens`. Items are shared so the selection and history can refer to them across rebuilds.
struct SwitchDeviceItemData {
    SwitchDeviceItemRootType category = SwitchDeviceItemRootType::oneDevice;
    std::shared_ptr<DeviceModel> device;
    std::vector<std::shared_ptr<SwitchDeviceItemData>> childrens;

    // Same case; two devices by their ids.
    [[nodiscard]] bool sameCategory(const SwitchDeviceItemData& other) const {
        if (category != other.category)
            return false;
        if (category != SwitchDeviceItemRootType::oneDevice)
            return true;
        const std::string mine = device ? device->deviceID : std::string();
        const std::string theirs = other.device ? other.device->deviceID : std::string();
        return mine == theirs;
    }

    friend bool operator==(const SwitchDeviceItemData& a, const SwitchDeviceItemData& b) {
        if (!a.sameCategory(b) || a.childrens.size() != b.childrens.size())
            return false;
        for (size_t i = 0; i < a.childrens.size(); ++i) {
            const auto& x = a.childrens[i];
            const auto& y = b.childrens[i];
            if (x == y)
                continue;
            if (!x || !y || !(*x == *y))
                return false;
        }
        return true;
    }
};

using SwitchDeviceItemPtr = std::shared_ptr<SwitchDeviceItemData>;
