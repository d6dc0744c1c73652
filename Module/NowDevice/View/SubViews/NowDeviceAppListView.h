#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/UI/BaseView.h"
#include "Module/NowDevice/ViewModel/NowDeviceCellDelegate.h"

#include <memory>
#include <vector>

class CustomLabel;
class NowDeviceAppListEmptyView;
class NowDeviceAppStartSubCell;
namespace Ruvane {
class MacButton;
}

// The quick-start area of the current device page: a title, the application-manager button and a grid of the
// device's pinned applications ending with a plus tile, or a dashed empty box when there are none.
class NowDeviceAppListView final : public BaseView {
public:
    explicit NowDeviceAppListView(QWidget* parent = nullptr);

    std::weak_ptr<NowDeviceCellDelegate> delegate;

    void update(const std::vector<std::shared_ptr<ApplicationItemModel>>& apps, bool isOffline);
    // The page's pinned applications followed by the plus item.
    [[nodiscard]] const std::vector<std::shared_ptr<ApplicationItemModel>>& dataSource() const { return dataSource_; }
    [[nodiscard]] bool isOffline() const { return isOffline_; }
    [[nodiscard]] QSize sizeHint() const override;
    // The tiles' title-bar height in the area's window (see the model for outside one).
    [[nodiscard]] double titleBarHeight() const;

    [[nodiscard]] CustomLabel* quickStartLabel() const { return quickStartLabel_; }
    [[nodiscard]] Ruvane::MacButton* appManagerButton() const { return appManagerButton_; }
    [[nodiscard]] NowDeviceAppListEmptyView* emptyView() const { return emptyView_; }
    [[nodiscard]] QWidget* collectionView() const { return collectionView_; }
    [[nodiscard]] int numberOfItems() const { return static_cast<int>(cells_.size()); }
    [[nodiscard]] NowDeviceAppStartSubCell* cell(int index) const;

    // The manager button's action.
    void openAppManager();

    void layoutSubviews() override;

private:
    void reloadData();

    BaseView* contentView_ = nullptr;
    CustomLabel* quickStartLabel_ = nullptr;
    Ruvane::MacButton* appManagerButton_ = nullptr;
    NowDeviceAppListEmptyView* emptyView_ = nullptr;
    QWidget* collectionView_ = nullptr;
    std::vector<std::shared_ptr<ApplicationItemModel>> apps_;
    std::vector<std::shared_ptr<ApplicationItemModel>> dataSource_;
    bool isOffline_ = false;
    std::vector<NowDeviceAppStartSubCell*> cells_;
};
