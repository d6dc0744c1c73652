#pragma once

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/UI/BaseView.h"
#include "Module/NowDevice/ViewModel/NowDeviceCellDelegate.h"
#include "Module/NowDevice/ViewModel/ParticipantCellType.h"

#include <memory>
#include <optional>
#include <vector>

// The controllers connected to the page's device, assistance first, each with a disconnect button. The page gives
// it `contentHeight()` while the bar above is expanded and no height while it is collapsed.
class NowDeviceControllingListView final : public BaseView {
public:
    explicit NowDeviceControllingListView(QWidget* parent = nullptr);

    std::weak_ptr<NowDeviceCellDelegate> delegate;

    [[nodiscard]] const std::shared_ptr<DeviceModel>& deviceModel() const { return deviceModel_; }
    // Rebuilds every row from the record's controllers.
    void setDeviceModel(std::shared_ptr<DeviceModel> device);
    [[nodiscard]] double contentHeight() const;

    [[nodiscard]] const std::optional<std::vector<ParticipantsInfo>>& participants() const { return participants_; }
    [[nodiscard]] const std::vector<ParticipantCellType>& cellModels() const { return cellModels_; }
    [[nodiscard]] int numberOfRows() const { return static_cast<int>(cellModels_.size()); }
    // The view of a row; nothing outside the rows.
    [[nodiscard]] QWidget* rowView(int row) const;

    void layoutSubviews() override;

private:
    void reloadData();
    [[nodiscard]] QWidget* makeRowView(int row, std::vector<QWidget*>& reusable);

    BaseView* contentView_ = nullptr;
    QWidget* tableView_ = nullptr;
    BaseView* gradientView_ = nullptr;
    std::optional<std::vector<ParticipantsInfo>> participants_;
    std::vector<ParticipantCellType> cellModels_;
    std::shared_ptr<DeviceModel> deviceModel_;
    std::vector<QWidget*> rowViews_;
};
