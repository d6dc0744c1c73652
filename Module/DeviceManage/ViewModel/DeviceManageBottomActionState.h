#pragma once

#include <memory>

class DeviceManageListViewModel;

// What the action bar shows for the page's selection: the remove button is hidden for this computer, and a device
// in a control session can be neither removed nor renamed, which the tip explains.
struct DeviceManageBottomActionState {
    bool deleteHidden = false;
    bool deleteEnabled = true;
    bool tipShown = false;

    [[nodiscard]] static DeviceManageBottomActionState from(const std::shared_ptr<DeviceManageListViewModel>& list);
    friend bool operator==(const DeviceManageBottomActionState&, const DeviceManageBottomActionState&) = default;
};
