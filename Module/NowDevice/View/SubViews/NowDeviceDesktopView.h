#pragma once

#include "Common/Storage/Network/Response/DeviceLocalStatus.h"
#include "Common/UI/BaseView.h"
#include "Module/NowDevice/ViewModel/CustomViewState.h"

#include <QImage>
#include <QSizeF>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CustomLabel;
class DeviceModel;
class NowDeviceCellDelegate;
class NowDeviceGradientView;
class NowDeviceWakeOnLanButton;
class NowDeviceWakeOnLanTipsLabel;
class NowDeviceWallPaperBottomActionCell;
class NowDeviceWallpaperEnterDesktopLabel;
class NowDeviceWallpaperPictureView;
struct NowDeviceWallpaperPictures;
namespace Ruvane {
class ImageView;
class MacButton;
} // namespace Ruvane

// The large card at the top of the current device page: the device's wallpaper as a preview of its desktop, opened
// with one click; the overlay of a device this computer controls; the wake button of an offline device; and the
// frosted strip with file transfer and more.
class NowDeviceDesktopView final : public BaseView {
public:
    // The page places the card this high.
    static constexpr double kHeight = 292;
    static constexpr double kSideInset = 40;
    static constexpr double kHoverDelay = 0.1;
    static constexpr double kHoverDuration = 0.3;
    static constexpr double kBootingDelay = 2.0;
    static constexpr double kZoom = 1.04;
    static constexpr double kOfflineOpacity = 0.7;
    static constexpr double kStripHeight = 52;
    static constexpr double kHoverHeight = 240;

    explicit NowDeviceDesktopView(QWidget* parent = nullptr);
    ~NowDeviceDesktopView() override;

    // The current device page.
    std::weak_ptr<NowDeviceCellDelegate> delegate;
    // The more cell was clicked; the page opens the device's menu next to the card.
    std::function<void(NowDeviceDesktopView&)> clickMoreButtonCallBack;

    using BaseView::update;
    // Shows the device; nothing at all without one.
    void update(const std::shared_ptr<DeviceModel>& device);
    void updateDeviceStatus(DeviceLocalStatus status);

    // "CMD" once the service took a wake request, then the time left, then "" when the count-down is over.
    [[nodiscard]] const std::string& wakeOnLanCountdownText() const { return wakeOnLanCountdownText_; }
    void setWakeOnLanCountdownText(const std::string& text);

    // The connected-state button's action and the wake button's.
    void showControlWindow();
    void wakeOnLanDevice();

    [[nodiscard]] QSizeF wallPaperSize() const { return wallPaperSize_; }
    [[nodiscard]] CustomViewState currentState() const { return currentState_; }
    [[nodiscard]] DeviceLocalStatus deviceStatus() const { return deviceStatus_; }
    [[nodiscard]] const std::shared_ptr<DeviceModel>& deviceInfo() const { return deviceInfo_; }
    // The address whose picture the card waits for or shows; empty for the default picture.
    [[nodiscard]] const std::string& wallpaperAddress() const { return wallpaperAddress_; }
    [[nodiscard]] bool showsDefaultWallpaper() const { return showsDefaultWallpaper_; }

    // The parts, for the page and tests.
    [[nodiscard]] NowDeviceWallpaperPictureView* wallpaper() const { return wallpaper_; }
    [[nodiscard]] NowDeviceWakeOnLanButton* wakeOnLanButton() const { return wakeOnLanButton_; }
    [[nodiscard]] NowDeviceWakeOnLanTipsLabel* wakeOnLanTipsLabel() const { return wakeOnLanTipsLabel_; }
    [[nodiscard]] NowDeviceWallPaperBottomActionCell* fileTransferButton() const { return fileTransferButton_; }
    [[nodiscard]] NowDeviceWallPaperBottomActionCell* moreButton() const { return moreButton_; }
    [[nodiscard]] NowDeviceWallpaperEnterDesktopLabel* enterDesktopLabel() const { return enterDesktopLabel_; }
    [[nodiscard]] Ruvane::MacButton* deviceIsConnectDisconnectButton() const {
        return deviceIsConnectDisconnectButton_;
    }
    [[nodiscard]] BaseView* hoverView() const { return hoverView_; }
    [[nodiscard]] bool controlledOverlayShown() const;
    // The wallpaper behind the bottom strip, desaturated and blurred; null until its blur is made.
    [[nodiscard]] const QImage& stripBackground() const { return stripBackground_; }

    void layoutSubviews() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setupViews();
    void showPicture(const std::optional<QImage>& loaded);
    void applyPictures(const NowDeviceWallpaperPictures& pictures);
    void scheduleHoverAnimation();
    void runHoverAnimation();
    // A click or key on the picture: into the device's desktop, when its state allows.
    void openDesktop();
    [[nodiscard]] bool inHoverView(QPointF point) const;

    std::string wakeOnLanCountdownText_;
    QSizeF wallPaperSize_{600, 282};
    CustomViewState currentState_ = CustomViewState::normal;
    DeviceLocalStatus deviceStatus_ = DeviceLocalStatus::online;
    std::shared_ptr<DeviceModel> deviceInfo_;
    std::string wallpaperAddress_;
    bool showsDefaultWallpaper_ = false;
    QImage stripBackground_;
    // Counts the pictures shown, so only the last one's blurs are applied.
    std::uint64_t pictureGeneration_ = 0;

    BaseView* contentView_ = nullptr;
    NowDeviceWallpaperPictureView* wallpaper_ = nullptr;
    NowDeviceWakeOnLanButton* wakeOnLanButton_ = nullptr;
    NowDeviceWakeOnLanTipsLabel* wakeOnLanTipsLabel_ = nullptr;
    Ruvane::ImageView* connectedIcon_ = nullptr;
    NowDeviceGradientView* gradientBackgroundView_ = nullptr;
    Ruvane::MacButton* deviceIsConnectDisconnectButton_ = nullptr;
    CustomLabel* connectedLabel_ = nullptr;
    NowDeviceGradientView* wallpaperBottomMask1_ = nullptr;
    NowDeviceGradientView* wallpaperBottomMask2_ = nullptr;
    BaseView* controlledMask_ = nullptr;
    BaseView* bottomStackView_ = nullptr;
    BaseView* separator_ = nullptr;
    NowDeviceWallpaperEnterDesktopLabel* enterDesktopLabel_ = nullptr;
    BaseView* hoverView_ = nullptr;
    NowDeviceWallPaperBottomActionCell* fileTransferButton_ = nullptr;
    NowDeviceWallPaperBottomActionCell* moreButton_ = nullptr;
};
