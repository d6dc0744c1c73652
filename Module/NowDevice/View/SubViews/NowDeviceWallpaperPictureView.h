#pragma once

#include "Ruvane/View.h"

#include <QImage>
#include <QPixmap>
#include <memory>
#include <optional>

namespace Ruvane {
class Animation;
}

// The desktop card's picture: the wallpaper in a rounded frame with its blurred copy over it. Both share one zoom
// about a point near the top-left corner, as one layer with its sublayer would. Main thread.
class NowDeviceWallpaperPictureView final : public Ruvane::View {
public:
    static constexpr double kCornerRadius = 5;

    explicit NowDeviceWallpaperPictureView(QWidget* parent = nullptr);

    // Shows a picture that already covers the view, with its blurred copy (none when blurring failed).
    void setPictures(const QImage& sharp, const std::optional<QImage>& blurredCopy);
    [[nodiscard]] const QImage& picture() const { return sharp_; }
    [[nodiscard]] bool hasBlurredCopy() const { return !blurred_.isNull(); }

    [[nodiscard]] double pictureOpacity() const { return opacity_; }
    void setPictureOpacity(double opacity);
    [[nodiscard]] double blurOpacity() const { return blurOpacity_; }
    void setBlurOpacity(double opacity);
    // The zoom of a hovered picture.
    static constexpr double kHoverZoom = 1.04;
    // The point of the picture (unit coordinates, y up, the same on both axes) that a zoom to `zoom` leaves in place
    // when the layer's anchor moved from its origin to (anchor, anchor) and its position stayed.
    [[nodiscard]] static double zoomFixedPoint(double anchor, double zoom);
    // 1 at rest; a hover grows the picture about zoomFixedPoint(0.02, kHoverZoom), close to its centre.
    [[nodiscard]] double zoom() const { return zoom_; }
    void setZoom(double zoom);

    // Runs the changes to the given values as one 0.3 s group; values left empty stay.
    void animate(double duration, std::optional<double> zoom, std::optional<double> blurOpacity);
    // Stops a running group where it is and jumps to the values.
    void stopAnimation();

protected:
    void draw(QPainter& painter) override;

private:
    QImage sharp_;
    QImage blurred_;
    double opacity_ = 1;
    double blurOpacity_ = 0;
    double zoom_ = 1;
    std::shared_ptr<Ruvane::Animation> running_;
};
