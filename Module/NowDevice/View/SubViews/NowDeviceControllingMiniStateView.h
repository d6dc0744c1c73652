#pragma once

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/KitAccessibility.h"
#include "Module/NowDevice/ViewModel/CustomViewState.h"
#include "Ruvane/AttributedString.h"

#include <functional>
#include <memory>

class CommonMainButton;
class CustomLabel;
class HoverTracking;
class NowDeviceMaskedCornersView;
namespace Ruvane {
class Animation;
class ImageView;
} // namespace Ruvane

// The compact being-controlled bar: how many controllers use the device, a disconnect-all button and an arrow. A
// click outside the button expands or collapses the list below it, and so do Space and Return while it has the focus.
class NowDeviceControllingMiniStateView final : public BaseView, public AccessibleDisclosure {
public:
    explicit NowDeviceControllingMiniStateView(QWidget* parent = nullptr);

    std::shared_ptr<DeviceModel> deviceModel;
    // Called after every expand or collapse.
    std::function<void()> changeExpandStateCallBack;
    std::function<void()> clickDisconnectAllCallBack;

    // Rebuilds the description from `deviceModel`; without one the text stays.
    void updateControlledInfo();
    [[nodiscard]] bool isExpand() const { return isExpand_; }
    [[nodiscard]] bool isDisclosed() const override { return isExpand_; }
    // The disconnect-all button's action.
    void disconnectAll();

    [[nodiscard]] CustomViewState currentState() const { return currentState_; }
    [[nodiscard]] int cornerMask() const;
    // The arrow's turn in radians once its animation ends.
    [[nodiscard]] double arrowRotation() const { return arrowTarget_; }
    [[nodiscard]] NowDeviceMaskedCornersView* bgImageView() const { return bgImageView_; }
    [[nodiscard]] CustomLabel* controlledTitleLabel() const { return controlledTitleLabel_; }
    [[nodiscard]] CustomLabel* controlledInfoDescLabel() const { return controlledInfoDescLabel_; }
    // The whole description; the label shows as much of it as fits.
    [[nodiscard]] const Ruvane::AttributedString& controlledInfoDesc() const { return description_; }
    [[nodiscard]] CommonMainButton* disconnectAllButton() const { return disconnectAllButton_; }
    [[nodiscard]] Ruvane::ImageView* arrowImageView() const { return arrowImageView_; }

    void layoutSubviews() override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setState(CustomViewState state);
    void applyState();
    // `point` in the card's coordinates.
    void handleClick(QPoint point);
    void toggleExpand();
    void rotateArrow(bool expanded);
    void showDescription(int width);

    HoverTracking* hover_ = nullptr;
    BaseView* contentView_ = nullptr;
    NowDeviceMaskedCornersView* bgImageView_ = nullptr;
    Ruvane::ImageView* computerImageView_ = nullptr;
    CustomLabel* controlledTitleLabel_ = nullptr;
    BaseView* gapLine_ = nullptr;
    CustomLabel* controlledInfoDescLabel_ = nullptr;
    CommonMainButton* disconnectAllButton_ = nullptr;
    Ruvane::ImageView* arrowImageView_ = nullptr;
    bool isExpand_ = false;
    CustomViewState currentState_ = CustomViewState::normal;
    double arrowTarget_ = 0;
    Ruvane::AttributedString description_;
    std::shared_ptr<Ruvane::Animation> lookAnimation_;
    std::shared_ptr<Ruvane::Animation> arrowAnimation_;
};
