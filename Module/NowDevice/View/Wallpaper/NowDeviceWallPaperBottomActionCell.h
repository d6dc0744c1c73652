#pragma once

#include "Common/Storage/Network/Response/DeviceLocalStatus.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/KitAccessibility.h"
#include "Module/NowDevice/ViewModel/NowDeviceDesktopLooks.h"

#include <functional>

class CustomLabel;
class HoverTracking;
namespace Ruvane {
class ImageView;
}

// One action of the desktop card's bottom strip: an icon and a title centred in the cell. It shows the pointer's
// hover only in the active window; while its device is offline it ignores the pointer.
class NowDeviceWallPaperBottomActionCell final : public BaseView, public AccessibleControl {
public:
    explicit NowDeviceWallPaperBottomActionCell(DeviceDetailWallPaperBottomActionType type, QWidget* parent = nullptr);

    std::function<void()> actionBlock;
    CustomViewState currentState = CustomViewState::normal;
    DeviceLocalStatus deviceStatus = DeviceLocalStatus::online;
    [[nodiscard]] DeviceDetailWallPaperBottomActionType actionType() const { return actionType_; }

    void updateViewState();
    void updateDeviceStatus();

    [[nodiscard]] QColor titleColor() const;
    [[nodiscard]] const std::string& iconName() const { return iconName_; }
    [[nodiscard]] CustomLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] bool isControlEnabled() const override { return deviceStatus != DeviceLocalStatus::offline; }

    void layoutSubviews() override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setupViews();
    void setIcon(const std::string& name);

    DeviceDetailWallPaperBottomActionType actionType_;
    BaseView* containerView_ = nullptr;
    Ruvane::ImageView* iconImageView_ = nullptr;
    CustomLabel* titleLabel_ = nullptr;
    std::string iconName_;
    HoverTracking* hover_ = nullptr;
};
