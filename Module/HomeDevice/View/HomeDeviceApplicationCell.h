#pragma once

#include "Common/UI/BaseView.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceApplicationViewModel.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceCardLooks.h"

#include <memory>

class CustomLabel;
class HomeDeviceApplicationIcon;
class HomeDeviceGradientView;
class HoverTracking;
namespace Ruvane {
class ImageView;
}

// One shortcut card: the application's picture, the offline mask, the pin badge, the title shown under the pointer,
// the hover and press looks. A press on the card starts the application 0.3 s later (or asks to take the device
// over while another controller holds it); a press that began on the badge pins or unpins on release, wherever the
// release happens.
class HomeDeviceApplicationCell final : public BaseView {
public:
    static constexpr double kDelay = 0.3;

    explicit HomeDeviceApplicationCell(QWidget* parent = nullptr);

    std::weak_ptr<HomeDeviceApplicationCellModel> cellModel;
    bool isInCard = false;
    bool isClickPin = false;

    // The configuration the grid runs after giving the cell its model, in this order.
    void configure(const std::shared_ptr<HomeDeviceApplicationCellModel>& model);
    void refreshHoverState();
    void updateRunningState();
    void updatePinState();
    void updateTitle();
    void updateStatusMask();
    void setHover(bool hover, bool pressed);
    void updatePinColor(HomeDeviceCardLooks::PinState state);

    [[nodiscard]] HomeDeviceApplicationIcon* wallpaper() const { return wallpaper_; }
    [[nodiscard]] QWidget* pinView() const;
    [[nodiscard]] bool statusMaskShown() const;
    [[nodiscard]] bool titleShown() const;
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] bool runningShown() const { return runningShown_; }
    [[nodiscard]] bool pressedLook() const { return pressed_; }

    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] bool isLive() const;
    [[nodiscard]] bool isPinned() const;
    [[nodiscard]] bool inPin(QPointF point) const;

    Ruvane::View* colorBackgroud_ = nullptr;
    HomeDeviceApplicationIcon* wallpaper_ = nullptr;
    HomeDeviceGradientView* wallpaperMask_ = nullptr;
    Ruvane::View* pinView_ = nullptr;
    Ruvane::ImageView* pinIcon_ = nullptr;
    CustomLabel* appTitle_ = nullptr;
    Ruvane::View* statusMask_ = nullptr;
    // The running indicator is kept current but has no place on the card.
    bool runningShown_ = false;
    bool pressed_ = false;
    HoverTracking* hover_ = nullptr;
};
