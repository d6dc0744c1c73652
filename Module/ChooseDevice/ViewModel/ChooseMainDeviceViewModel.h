#pragma once

#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/DevicesResponse.h"
#include "Module/ChooseDevice/Model/ChooseDeviceDelegate.h"
#include "Module/ChooseDevice/Model/ChooseMainDeviceCellModel.h"
#include "Platform/Error.h"
#include "Platform/Promise.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The main-device chooser's tiles: the account's own devices, online ones in section 0 and the others in section
// 1, in the service's order. Main thread.
class ChooseMainDeviceViewModel final : public ChooseDeviceDelegate,
                                        public std::enable_shared_from_this<ChooseMainDeviceViewModel> {
public:
    using DeviceList = std::function<Promise<DataResponse<DevicesResponse>>()>;
    [[nodiscard]] static DeviceList programDeviceList();

    explicit ChooseMainDeviceViewModel(DeviceList deviceList = programDeviceList());

    std::shared_ptr<DeviceModel> currentDeviceInfo;
    bool isShowReloadLoading = false;
    std::vector<std::shared_ptr<ChooseMainDeviceCellModel>> onLineCellModels;
    std::vector<std::shared_ptr<ChooseMainDeviceCellModel>> offLineCellModels;
    std::function<void()> dataFinishHandler;
    std::function<void(const Error&)> dataErrorHandler;
    std::function<void(const std::shared_ptr<DeviceModel>&)> userClickDeviceHandler;
    bool isFirstLoadData = true;

    void loadData();
    void makeCellModels(const std::optional<std::shared_ptr<DeviceModel>>& currentDevice,
                        const std::vector<std::shared_ptr<DeviceModel>>& devices);

    [[nodiscard]] static int numberOfSections() { return 2; }
    [[nodiscard]] int numberOfItems(int section) const;
    // The model of an item about to be shown, with its place, its group's count and this model as its delegate;
    // none for an item that does not exist.
    [[nodiscard]] std::shared_ptr<ChooseMainDeviceCellModel> itemModel(int section, int item);
    struct Insets {
        double top = 0;
        double left = 0;
        double bottom = 0;
        double right = 0;
        friend bool operator==(const Insets&, const Insets&) = default;
    };
    [[nodiscard]] Insets insetForSection(int section) const;
    [[nodiscard]] int totalCount() const { return int(onLineCellModels.size() + offLineCellModels.size()); }

    void didChooseDevice(const std::shared_ptr<DeviceModel>& device) override;

private:
    DeviceList deviceList_;
};
