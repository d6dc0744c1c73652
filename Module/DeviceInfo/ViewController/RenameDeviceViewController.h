#pragma once

#include "Module/DeviceInfo/RenameDeviceViewModel.h"
#include "Module/SpiltHome/ViewController/SpiltHomeBaseViewController.h"

#include <QSize>
#include <memory>

class RenameDeviceView;

// The rename sheet of the home window: a new name for one device, saved on the service; the home then reloads
// both device lists so the name shows everywhere.
class RenameDeviceViewController final : public SpiltHomeBaseViewController {
public:
    static constexpr QSize kSize{392, 152};

    explicit RenameDeviceViewController(RenameDeviceViewModel::ModifyDevice modify = {});
    ~RenameDeviceViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear() override;

    [[nodiscard]] const std::shared_ptr<DeviceModel>& deviceModel() const { return deviceModel_; }
    // Shows the device's alias when it has one.
    void setDeviceModel(std::shared_ptr<DeviceModel> device);
    [[nodiscard]] RenameDeviceView& renameDeviceView() const { return *renameDeviceView_; }

private:
    void save();
    void closePage();

    RenameDeviceView* renameDeviceView_;
    std::shared_ptr<RenameDeviceViewModel> renameDeviceModel_;
    std::shared_ptr<DeviceModel> deviceModel_;
};
