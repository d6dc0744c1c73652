#pragma once

#include "Common/UI/BaseView.h"
#include "Module/DeviceManage/ViewModel/DeviceManageDetailLayout.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CustomLabel;
class DeviceManageListViewModel;
class NoScrollerScrollView;
namespace Ruvane {
class MacButton;
}

// One detail row: the title, the value over as many lines as it needs, and on the computer-name row an edit button
// 4 points after the value's last character.
class DeviceManageDetailCell final : public BaseView {
public:
    explicit DeviceManageDetailCell(QWidget* parent = nullptr);

    std::function<void()> isClickEdit;

    // A row of fewer than two texts changes nothing.
    void update(const std::vector<std::string>& data, bool canEdit, double width);
    // Where the text's last character lies when laid out at `width` in the value font.
    [[nodiscard]] static DeviceManageDetailLayout::Rect lastCharacterRect(const std::string& text, double width);
    [[nodiscard]] static double measure(const std::string& text, double width);

    [[nodiscard]] CustomLabel* infoTitle() const { return infoTitle_; }
    [[nodiscard]] CustomLabel* detailTitle() const { return detailTitle_; }
    [[nodiscard]] Ruvane::MacButton* editButton() const { return editButton_; }

private:
    CustomLabel* infoTitle_ = nullptr;
    CustomLabel* detailTitle_ = nullptr;
    Ruvane::MacButton* editButton_ = nullptr;
};

// The selected device's name and detail rows.
class DeviceManageDetailView final : public BaseView {
public:
    explicit DeviceManageDetailView(QWidget* parent = nullptr);

    void reload(const std::shared_ptr<DeviceManageListViewModel>& viewModel);
    void reloadTable();
    [[nodiscard]] CustomLabel* topTitle() const { return topTitle_; }
    [[nodiscard]] const std::vector<DeviceManageDetailCell*>& shownRows() const { return shown_; }
    void layoutSubviews() override;

private:
    std::weak_ptr<DeviceManageListViewModel> viewModel_;
    BaseView* topView_ = nullptr;
    CustomLabel* topTitle_ = nullptr;
    BaseView* topLine_ = nullptr;
    NoScrollerScrollView* scrollContainerView_ = nullptr;
    QWidget* tableView_ = nullptr;
    std::vector<DeviceManageDetailCell*> rows_;
    std::vector<DeviceManageDetailCell*> shown_;
};
