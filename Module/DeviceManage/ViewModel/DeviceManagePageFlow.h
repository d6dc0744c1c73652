#pragma once

#include "Module/DeviceManage/DeviceManageProtocol.h"
#include "Module/DeviceManage/ViewModel/DeviceManageViewModel.h"

#include <memory>
#include <string>

class DeviceManagePresenter;

// The device management page's behaviour behind its views: loading, selecting, the introduction, reloading,
// renaming and removal, with their toasts and usage events. The page on screen is its presenter.
class DeviceManagePageFlow final : public DeviceManageProtocol,
                                   public std::enable_shared_from_this<DeviceManagePageFlow> {
public:
    static constexpr double kHideLoadingDelay = 0.5;

    [[nodiscard]] static std::shared_ptr<DeviceManagePageFlow>
    make(DeviceManagePresenter& presenter,
         DeviceManageViewModel::Services services = DeviceManageViewModel::programServices());
    DeviceManagePageFlow(DeviceManagePresenter& presenter, DeviceManageViewModel::Services services);

    // The page's view has loaded: show this computer's local record, then ask the service.
    void start();
    // The page goes away; replies and delays that come later touch nothing.
    void detach() { presenter_ = nullptr; }

    [[nodiscard]] std::shared_ptr<DeviceManageViewModel> deviceManageViewModel() override;
    void selectDevice(const std::shared_ptr<DeviceModel>& device) override;
    void editDeviceName() override;
    void deleteDevice(const std::shared_ptr<DeviceModel>& device) override;
    void showIntroduction() override;
    void reloadDeviceList() override;

    // "online", "offlline", "busy"; empty without a device.
    [[nodiscard]] static std::string stateText(const DeviceModel* device);

private:
    void bindViewModel();
    void refresh();
    void hideLoadingLater();
    bool confirmNewName(const std::string& deviceID, const std::string& text);

    DeviceManagePresenter* presenter_;
    DeviceManageViewModel::Services services_;
    std::shared_ptr<DeviceManageViewModel> model_;
};
