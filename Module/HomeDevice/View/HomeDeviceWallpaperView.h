#pragma once

#include "Common/UI/BaseView.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceInfoViewModel.h"

#include <QPointer>
#include <memory>
#include <string>

class CustomLabel;
class HomeDeviceGradientView;
class HoverTracking;
namespace Ruvane {
class ImageView;
class MacButton;
class TextField;
} // namespace Ruvane

// The device card: the wallpaper in a rounded frame, the overlays of the device's state, the badge inviting the
// user to the desktop, the block naming who controls the device with its button, and the card's hover and press
// looks. A press on a free device's card asks for the desktop 0.3 s later.
class HomeDeviceWallpaperView final : public BaseView {
public:
    static constexpr double kCardWidth = 572;
    static constexpr double kCardHeight = 324;
    static constexpr double kPressDelay = 0.3;

    enum class Look { normal, hover, pressed };

    explicit HomeDeviceWallpaperView(QWidget* parent = nullptr);

    std::weak_ptr<HomeDeviceInfoViewModel> viewModel;

    void updateWallpaper();
    void updateConnectState();
    void updateHoverState();
    void showWindow();

    // What the card shows, for the page and its tests.
    [[nodiscard]] Look look() const { return look_; }
    [[nodiscard]] bool onlineBadgeShown() const;
    [[nodiscard]] bool connectBlockShown() const;
    [[nodiscard]] const std::string& connectIcon() const { return connectIcon_; }
    [[nodiscard]] QString connectTitle() const;
    [[nodiscard]] QString buttonTitle() const;
    [[nodiscard]] const QPixmap& wallpaperImage() const;
    [[nodiscard]] bool showsDefaultWallpaper() const { return showsDefaultWallpaper_; }
    [[nodiscard]] QWidget* onlineBadge() const;
    [[nodiscard]] QWidget* statusMask() const;

    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] bool isSilenced() const;
    [[nodiscard]] bool inStatusMask(QPointF point) const;
    void setLook(Look look);
    void applyStatusGradient();
    void showPicture(const QPixmap& picture, bool isDefault);

    Ruvane::View* wallpaperBackground_ = nullptr;
    Ruvane::ImageView* wallpaper_ = nullptr;
    HomeDeviceGradientView* wallpaperBottomMask_ = nullptr;
    HomeDeviceGradientView* wallpaperStatusMask_ = nullptr;
    Ruvane::View* deviceOnlineView_ = nullptr;
    CustomLabel* deviceOnlineTitle_ = nullptr;
    Ruvane::ImageView* deviceOnlineArrow_ = nullptr;
    Ruvane::View* deviceIsConnectView_ = nullptr;
    Ruvane::ImageView* deviceIsConnectIcon_ = nullptr;
    Ruvane::TextField* deviceIsConnectTitle_ = nullptr;
    Ruvane::MacButton* deviceIsConnectDisconnectButton_ = nullptr;

    Look look_ = Look::normal;
    HoverTracking* hover_ = nullptr;
    // The state gradient the card shows when not hovered.
    int statusMask_ = 0;
    std::string connectIcon_;
    QString buttonTitle_;
    bool showsDefaultWallpaper_ = false;
    // The address whose picture the card waits for; a picture of another arrives late and is dropped.
    std::string wallpaperRequest_;
};
