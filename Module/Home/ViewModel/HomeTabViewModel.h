#pragma once

#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/DevicesResponse.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Platform/Error.h"
#include "Platform/NotificationToken.h"
#include "Platform/Promise.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The data of the tabbed home window: the account's device list, the device the window shows and the rooms that
// follow it. It reloads when the network comes back or the computer wakes, and passes the unread count and the
// file-transfer switch on to its page. Main thread only.
class HomeTabViewModel final : public std::enable_shared_from_this<HomeTabViewModel> {
public:
    using DeviceListRequest = std::function<Promise<DataResponse<DevicesResponse>>()>;
    // What the model reaches outside itself; the program's by default.
    struct Services {
        DeviceListRequest deviceList;
        SpiltHomeDeviceData::Rooms rooms;
        // This computer's own record from a reply (the application delegate's `currentDeviceInfo`).
        std::function<void(const DeviceModel&)> currentDeviceInfo;
        std::function<std::uint32_t()> unreadMessageCount;
    };
    [[nodiscard]] static Services programServices();

    // Made observing.
    [[nodiscard]] static std::shared_ptr<HomeTabViewModel> make(Services services = programServices());
    HomeTabViewModel(const HomeTabViewModel&) = delete;
    HomeTabViewModel& operator=(const HomeTabViewModel&) = delete;

    [[nodiscard]] const std::shared_ptr<DeviceModel>& curretnDevice() const { return curretnDevice_; }
    // Every assignment moves the rooms, also one of nothing.
    void setCurretnDevice(std::shared_ptr<DeviceModel> device);

    std::function<void()> dataFinishHandler;
    std::function<void(const Error&)> dataErrorHandler;
    std::function<void()> refreshFileTransferView;
    std::function<void(std::int64_t)> updateBadgeView;
    bool deviceIsSleep = false;
    std::optional<DataResponse<DevicesResponse>> lastDeviceListResponse;

    void reloadData();
    [[nodiscard]] static std::shared_ptr<DeviceModel>
    selectDefaultDevice(const std::vector<std::shared_ptr<DeviceModel>>& list);
    void updateMessageUnreadDabge();
    void handleUpdateTransferView();

private:
    explicit HomeTabViewModel(Services services);
    void addNotification();
    void handleReply(DataResponse<DevicesResponse> reply);

    Services services_;
    std::shared_ptr<DeviceModel> curretnDevice_;
    std::vector<NotificationToken> tokens_;
};
