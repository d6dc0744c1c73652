#pragma once

#include "Common/Popup/CommonPopTopBar.h"
#include "Common/UI/BaseView.h"

#include <memory>
#include <vector>

class DeviceManageListViewModel;
class MyLabel;
class NoScrollerScrollView;
class SpinningButton;
namespace Ruvane {
class MacButton;
}

// The device management page's left column: a close bar, the title with the info and reload buttons, and the
// grouped device list (header rows 28 high, device rows 36).
class DeviceManageListView final : public BaseView, public CommonPopTopBarelegate {
public:
    static constexpr int kWidth = 216;

    explicit DeviceManageListView(QWidget* parent = nullptr);

    std::weak_ptr<DeviceManageListViewModel> viewModel;

    void reloadData();
    void infoAction();
    void reloadAction();
    // The close button closes the page's pop-up.
    void popTopBarDidClickClose() override;
    void layoutSubviews() override;

    // The rows as shown, top to bottom.
    [[nodiscard]] std::vector<QWidget*> rows() const;
    [[nodiscard]] Ruvane::MacButton* infoIcon() const { return infoIcon_; }
    [[nodiscard]] SpinningButton* reloadIcon() const { return reloadIcon_; }
    [[nodiscard]] CommonPopTopBar* topBar() const { return topBar_; }

private:
    CommonPopTopBar* topBar_ = nullptr;
    BaseView* topTitleView_ = nullptr;
    MyLabel* topTitle_ = nullptr;
    Ruvane::MacButton* infoIcon_ = nullptr;
    SpinningButton* reloadIcon_ = nullptr;
    NoScrollerScrollView* scrollContainerView_ = nullptr;
    QWidget* tableView_ = nullptr;
    BaseView* rightLine_ = nullptr;
    std::vector<QWidget*> headers_;
    std::vector<QWidget*> cells_;
    std::vector<QWidget*> shown_;
};
