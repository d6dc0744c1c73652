#pragma once

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/SpiltHome/ViewController/SpiltHomeBaseViewController.h"

#include <QSize>
#include <functional>
#include <memory>

class QPushButton;

// The sheet that adds pinned applications to a device. For now it names the device and closes; the launcher fills
// in the choosing of applications.
class AddAppViewController final : public SpiltHomeBaseViewController {
public:
    static constexpr QSize kSize{496, 600};

    explicit AddAppViewController(std::shared_ptr<DeviceModel> deviceModel);

    void loadView() override;

    [[nodiscard]] const std::shared_ptr<DeviceModel>& deviceModel() const { return deviceModel_; }
    // Called once the device's pinned list changed.
    std::function<void()> hadUpdateAppCallBack;
    // Closes the sheet through the home, which tells the page that opened it.
    void closePage();
    [[nodiscard]] QPushButton* finishButton() const { return finish_; }

private:
    std::shared_ptr<DeviceModel> deviceModel_;
    QPushButton* finish_ = nullptr;
};
