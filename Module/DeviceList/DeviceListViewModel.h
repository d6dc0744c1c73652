#pragma once

#include "Common/Storage/Network/Response/MyDeviceListResponse.h"
#include "Module/DeviceList/DeviceListSectionModel.h"
#include "Platform/Error.h"
#include "Platform/NotificationToken.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The all-devices page's groups (computers with this computer first, phones, TVs; empty ones left out), built
// from the home's grouped device list, and whether a device may be removed.
class DeviceListViewModel final {
public:
    DeviceListViewModel();

    std::vector<std::shared_ptr<DeviceListSectionModel>> sectionModels;
    bool hasReportedDeviceList = false;
    // Read from the user's setting when the model is made.
    bool haveShowDeviceGuideView = false;
    std::function<void()> deviceListDataFinishHandler;
    // Never called: a failed fetch leaves the page as it is.
    std::function<void(const Error&)> errorHandler;

    void loadInitialData();
    void buildSections(const MyDeviceListResponse& reply);
    [[nodiscard]] std::vector<std::shared_ptr<DeviceListCellModel>> allCellModels() const;
    [[nodiscard]] bool canDeleteDevice(const DeviceModel& device) const;
    void reportShowAllDeviceListNewUI(const MyDeviceListResponse& data);
    // The banner's close: remembered for this user.
    void closeDeviceGuide();

    [[nodiscard]] const std::shared_ptr<DeviceListSectionModel>& pcSessionMdeol() const { return pc_; }
    [[nodiscard]] const std::shared_ptr<DeviceListSectionModel>& phoneSessionMdeol() const { return phone_; }
    [[nodiscard]] const std::shared_ptr<DeviceListSectionModel>& tvSessionMdeol() const { return tv_; }

    // This computer as the page shows it before any list arrived.
    [[nodiscard]] static std::shared_ptr<DeviceModel> localDevice();

private:
    void handleDidFetchMyDeviceListNotification();
    void showList(const MyDeviceListResponse& reply);

    std::shared_ptr<DeviceListSectionModel> pc_;
    std::shared_ptr<DeviceListSectionModel> phone_;
    std::shared_ptr<DeviceListSectionModel> tv_;
    std::optional<NotificationToken> successToken_;
    std::optional<NotificationToken> failureToken_;
};
