#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceUserAction.h"

#include <memory>
#include <optional>
#include <vector>

// The receiver of a shortcut's action.
class HomeDeviceApplicationCellDelegate {
public:
    virtual ~HomeDeviceApplicationCellDelegate() = default;
    virtual void handleApplicationAction(HomeDeviceUserAction action,
                                         const std::shared_ptr<ApplicationItemModel>& application) = 0;
};

// One shortcut: its application and the card's device.
class HomeDeviceApplicationCellModel final {
public:
    HomeDeviceApplicationCellModel(std::shared_ptr<ApplicationItemModel> application,
                                   std::shared_ptr<DeviceModel> deviceInfo)
        : application(std::move(application)), deviceInfo(std::move(deviceInfo)) {}

    std::shared_ptr<ApplicationItemModel> application;
    std::shared_ptr<DeviceModel> deviceInfo;
    std::weak_ptr<HomeDeviceApplicationCellDelegate> delegate;

    // Sends the action with this shortcut's application; nothing without a delegate.
    void send(HomeDeviceUserAction action) const {
        if (auto receiver = delegate.lock())
            receiver->handleApplicationAction(action, application);
    }
};

// The shortcut row: the device, its applications in display order and one cell model each, which relay their
// clicks through the row to its delegate (the page's model).
class HomeDeviceApplicationViewModel final : public HomeDeviceApplicationCellDelegate,
                                             public std::enable_shared_from_this<HomeDeviceApplicationViewModel> {
public:
    // The cells are built at once.
    [[nodiscard]] static std::shared_ptr<HomeDeviceApplicationViewModel>
    make(std::shared_ptr<DeviceModel> deviceInfo,
         std::optional<std::vector<std::shared_ptr<ApplicationItemModel>>> application);

    std::shared_ptr<DeviceModel> deviceInfo;
    std::optional<std::vector<std::shared_ptr<ApplicationItemModel>>> application;
    std::vector<std::shared_ptr<HomeDeviceApplicationCellModel>> cellModel;
    std::weak_ptr<HomeDeviceApplicationCellDelegate> delegate;

    // Numbers the applications from 0 and rebuilds one cell each; without applications the cells stay.
    void updateApplications();

    void handleApplicationAction(HomeDeviceUserAction action,
                                 const std::shared_ptr<ApplicationItemModel>& application) override;

private:
    HomeDeviceApplicationViewModel() = default;
};
