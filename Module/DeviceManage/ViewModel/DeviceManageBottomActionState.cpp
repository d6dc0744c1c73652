#include "Module/DeviceManage/ViewModel/DeviceManageBottomActionState.h"

#include "Module/DeviceManage/ViewModel/DeviceManageListViewModel.h"

DeviceManageBottomActionState
DeviceManageBottomActionState::from(const std::shared_ptr<DeviceManageListViewModel>& list) {
    DeviceManageBottomActionState state;
    auto selected = list ? list->selectedDevice() : nullptr;
    if (!selected)
        return state;
    state.deleteHidden = selected->isCurrent;
    const bool inSession = list->isInControlList(selected->deviceID);
    state.tipShown = inSession;
    state.deleteEnabled = !inSession;
    return state;
}
