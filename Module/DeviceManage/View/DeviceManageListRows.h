#pragma once

#include "Common/UI/BaseView.h"

#include <memory>

class CustomLabel;
class DeviceManageListCellModel;
class MyLabel;
namespace Ruvane {
class ImageView;
}

// A group header of the device management list: the group's title and count.
class DeviceManageListHeader final : public BaseView {
public:
    explicit DeviceManageListHeader(QWidget* parent = nullptr);
    void update(const DeviceManageListCellModel& model);
    [[nodiscard]] MyLabel* title() const { return title_; }
    [[nodiscard]] MyLabel* count() const { return count_; }

private:
    MyLabel* title_ = nullptr;
    MyLabel* count_ = nullptr;
};

// A device row: platform image, name (shortened in the middle) and this computer's tag. It shows selected,
// pressed and hover looks; a press selects the device on the page.
class DeviceManageListCell final : public BaseView {
public:
    explicit DeviceManageListCell(QWidget* parent = nullptr);
    void update(const std::shared_ptr<DeviceManageListCellModel>& model);

    [[nodiscard]] std::shared_ptr<DeviceManageListCellModel> cellModel() const { return cellModel_.lock(); }
    [[nodiscard]] CustomLabel* deviceName() const { return deviceName_; }
    [[nodiscard]] BaseView* currentDeviceView() const { return currentDeviceView_; }
    [[nodiscard]] const QString& platformImageName() const { return platformImageName_; }
    [[nodiscard]] const char* fill() const { return fill_; }

    void layoutSubviews() override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] bool isSelected() const;
    void setFill(const char* asset);

    std::weak_ptr<DeviceManageListCellModel> cellModel_;
    BaseView* background_ = nullptr;
    Ruvane::ImageView* platformIcon_ = nullptr;
    BaseView* currentDeviceView_ = nullptr;
    CustomLabel* currentDeviceTitle_ = nullptr;
    CustomLabel* deviceName_ = nullptr;
    QString platformImageName_;
    QString fullName_;
    const char* fill_ = "color-device-manage-list-item-bg-normal";
};
