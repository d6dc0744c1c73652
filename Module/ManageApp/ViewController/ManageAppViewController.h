#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/SpiltHome/ViewController/SpiltHomeBaseViewController.h"

#include <QSize>
#include <functional>
#include <memory>
#include <vector>

class QPushButton;

// The sheet that orders and removes the pinned applications of a device. For now it lists them and closes; the
// launcher fills in ordering and removal.
class ManageAppViewController final : public SpiltHomeBaseViewController {
public:
    static constexpr QSize kSize{496, 600};

    ManageAppViewController(std::shared_ptr<DeviceModel> deviceModel,
                            std::vector<std::shared_ptr<ApplicationItemModel>> apps);

    void loadView() override;

    [[nodiscard]] const std::shared_ptr<DeviceModel>& deviceModel() const { return deviceModel_; }
    [[nodiscard]] const std::vector<std::shared_ptr<ApplicationItemModel>>& apps() const { return apps_; }
    // Called once the device's pinned list changed.
    std::function<void()> hadUpdateAppCallBack;
    // Closes the sheet through the home, which tells the page that opened it.
    void closePage();
    [[nodiscard]] QPushButton* finishButton() const { return finish_; }

private:
    std::shared_ptr<DeviceModel> deviceModel_;
    std::vector<std::shared_ptr<ApplicationItemModel>> apps_;
    QPushButton* finish_ = nullptr;
};
