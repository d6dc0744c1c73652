#pragma once

#include "Ruvane/View.h"

#include <QPixmap>

namespace Ruvane {

// How an image view sizes its image, always centred and keeping its proportions.
enum class ImageScaling { proportionallyDown, proportionallyUpOrDown, none };

// Shows one image centred, by default scaled down to fit when it is larger than the view; can be turned about its
// centre.
class ImageView : public View {
public:
    explicit ImageView(QWidget* parent = nullptr);
    explicit ImageView(const QPixmap& image, QWidget* parent = nullptr);

    [[nodiscard]] const QPixmap& image() const { return image_; }
    void setImage(const QPixmap& image);
    // Radians, positive anticlockwise on screen.
    [[nodiscard]] double rotation() const { return rotation_; }
    void setRotation(double radians);
    [[nodiscard]] ImageScaling imageScaling() const { return scaling_; }
    void setImageScaling(ImageScaling scaling);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void draw(QPainter& painter) override;

private:
    QPixmap image_;
    double rotation_ = 0;
    ImageScaling scaling_ = ImageScaling::proportionallyDown;
};

} // namespace Ruvane
