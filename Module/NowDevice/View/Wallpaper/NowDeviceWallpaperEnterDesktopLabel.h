#pragma once

#include "Ruvane/View.h"

#include <memory>

class CustomLabel;
namespace Ruvane {
class Animation;
class ImageView;
} // namespace Ruvane

// "Go to Desktop" with an arrow, near the bottom of a controllable device's wallpaper; under the pointer the title
// rises and the arrow moves further right.
class NowDeviceWallpaperEnterDesktopLabel final : public Ruvane::View {
public:
    static constexpr double kHeight = 32;
    static constexpr double kAnimationDuration = 0.3;

    explicit NowDeviceWallpaperEnterDesktopLabel(QWidget* parent = nullptr);

    void showHoverState();
    void showNormalState();

    [[nodiscard]] bool isHovered() const { return hovered_; }
    [[nodiscard]] CustomLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] Ruvane::ImageView* deviceOnlineArrow() const { return deviceOnlineArrow_; }
    // The width the title and arrow take in the rest layout.
    [[nodiscard]] int naturalWidth() const;
    [[nodiscard]] QSize sizeHint() const override;
    void layoutSubviews() override;

private:
    void moveTo(bool hovered);

    CustomLabel* titleLabel_ = nullptr;
    Ruvane::ImageView* deviceOnlineArrow_ = nullptr;
    bool hovered_ = false;
    // Where the title and arrow stand now, between the two layouts while animating.
    double titleLift_ = 0;
    double arrowGap_ = 12;
    // A new move stops the one under way, so the two never pull against each other.
    std::shared_ptr<Ruvane::Animation> moving_;
};
