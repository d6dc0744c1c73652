#pragma once

#include "Common/UI/BaseView.h"

#include <memory>

class CustomLabel;
class DeviceManageListViewModel;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// The bar under the details: the remove button, disabled with a tip while the device takes part in a control
// session, hidden for this computer.
class DeviceManageBottomActionView final : public BaseView {
public:
    explicit DeviceManageBottomActionView(QWidget* parent = nullptr);

    void reload(const std::shared_ptr<DeviceManageListViewModel>& viewModel);
    void clickDeleteButton();

    [[nodiscard]] Ruvane::MacButton* deleteButton() const { return deleteButton_; }
    [[nodiscard]] CustomLabel* controlTitle() const { return controlTitle_; }
    [[nodiscard]] Ruvane::ImageView* controlIcon() const { return controlIcon_; }
    void layoutSubviews() override;

private:
    std::weak_ptr<DeviceManageListViewModel> viewModel_;
    BaseView* topLine_ = nullptr;
    Ruvane::MacButton* deleteButton_ = nullptr;
    Ruvane::ImageView* controlIcon_ = nullptr;
    CustomLabel* controlTitle_ = nullptr;
};
