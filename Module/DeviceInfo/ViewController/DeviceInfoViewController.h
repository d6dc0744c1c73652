#pragma once

#include "Module/DeviceInfo/DeviceInfoViewModel.h"
#include "Module/SpiltHome/ViewController/SpiltHomeBaseViewController.h"

#include <QPointer>
#include <QSize>

class CommonMainButton;
class QScrollArea;
class QVBoxLayout;

// The device info sheet: the device's details as a bordered table, with rename, remove and done.
class DeviceInfoViewController final : public SpiltHomeBaseViewController {
public:
    static constexpr QSize kSize{496, 400};

    DeviceInfoViewController(std::shared_ptr<DeviceModel> device, bool canDelete,
                             DeviceInfoViewModel::Services services = DeviceInfoViewModel::programServices());

    void loadView() override;
    void viewDidLoad() override;
    [[nodiscard]] std::optional<std::string> pageTitle() const override { return "newUI_device_info"; }

    [[nodiscard]] DeviceInfoViewModel& viewModel() { return *viewModel_; }
    [[nodiscard]] CommonMainButton* editNameButton() const { return editNameButton_; }
    [[nodiscard]] CommonMainButton* deleteButton() const { return deleteButton_; }
    [[nodiscard]] CommonMainButton* finishButton() const { return finishButton_; }
    [[nodiscard]] QWidget* tableView() const { return tableView_; }

    void clickEditNmaeButton();
    void clickDeleteButton();
    void clickFinishButton();
    void reloadTable();

    static std::shared_ptr<DeviceInfoViewController> present(const std::shared_ptr<SpiltHomeBaseDelegate>& home,
                                                             std::shared_ptr<DeviceModel> device, bool canDelete);

private:
    void closePage();

    std::shared_ptr<DeviceInfoViewModel> viewModel_;
    QScrollArea* scrollContainerView_ = nullptr;
    QWidget* tableView_ = nullptr;
    CommonMainButton* editNameButton_ = nullptr;
    CommonMainButton* deleteButton_ = nullptr;
    CommonMainButton* finishButton_ = nullptr;
};
