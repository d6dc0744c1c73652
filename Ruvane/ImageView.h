#pragma once

#include "Ruvane/View.h"

#include <QPixmap>

namespace Ruvane {

// Shows one image centred, scaled down to fit when it is larger than the view; can be turned about its centre.
class ImageView : public View {
public:
    explicit ImageView(QWidget* parent = nullptr);
    explicit ImageView(const QPixmap& image, QWidget* parent = nullptr);

    [[nodiscard]] const QPixmap& image() const { return image_; }
    void setImage(const QPixmap& image);
    // Radians, positive anticlockwise on screen.
    [[nodiscard]] double rotation() const { return rotation_; }
    void setRotation(double radians);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void draw(QPainter& painter) override;

private:
    QPixmap image_;
    double rotation_ = 0;
};

} // namespace Ruvane
