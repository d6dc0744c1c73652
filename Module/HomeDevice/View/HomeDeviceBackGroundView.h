#pragma once

#include "Common/UI/BaseView.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceInfoViewModel.h"

#include <QImage>
#include <cstdint>
#include <memory>
#include <optional>

class HomeDeviceGradientView;
namespace Ruvane {
class ImageView;
}

// Behind the card: a colour gradient, the device's wallpaper blurred under a dark veil, a darker band at the bottom
// and, for an offline device, the offline picture.
class HomeDeviceBackGroundView final : public BaseView {
public:
    static constexpr double kBlurRadius = 12;
    static constexpr double kBlurInset = 36;

    explicit HomeDeviceBackGroundView(QWidget* parent = nullptr);

    std::weak_ptr<HomeDeviceInfoViewModel> viewModel;
    // The last blurred wallpaper.
    std::optional<QImage> blurImage;

    void updateOfflineState();
    // Blurs the loaded wallpaper on a worker and shows it; nothing without a picture or when blurring gives none.
    // A blur that finishes after a newer picture or a clearing is dropped.
    void applyBlurredWallpaper(const std::optional<QImage>& picture);
    // Clears the wallpaper (a device without one).
    void clearWallpaper();

    [[nodiscard]] bool wallpaperShown() const;
    [[nodiscard]] bool offlineIconShown() const;
    [[nodiscard]] const QPixmap& wallpaperImage() const;

    void layoutSubviews() override;

private:
    HomeDeviceGradientView* colorBackgroud_ = nullptr;
    Ruvane::ImageView* wallpaper_ = nullptr;
    Ruvane::View* wallpaperMask_ = nullptr;
    HomeDeviceGradientView* detailMaskBack_ = nullptr;
    Ruvane::ImageView* offLineIcon_ = nullptr;
    // Counts the pictures asked for, so only the last one's blur is shown.
    std::uint64_t generation_ = 0;
};
