#pragma once

#include "Common/UI/BaseView.h"

#include <QColor>
#include <QPixmap>
#include <optional>

// A card whose rounded corners can be limited to some of the four, with an optional picture stretched over its
// background, its border drawn last; its subviews are clipped to its shape. Masks use the layer's bits with
// y up: 1 and 2 are the bottom corners, 4 and 8 the top ones.
class NowDeviceMaskedCornersView final : public BaseView {
public:
    explicit NowDeviceMaskedCornersView(QWidget* parent = nullptr);

    [[nodiscard]] int cornerMask() const { return cornerMask_; }
    void setCornerMask(int mask);
    void setCornerRadiusValue(double radius);
    void setFill(std::optional<QColor> color);
    void setPicture(const QPixmap& picture);
    void setBorderLook(const QColor& color, double width);

    [[nodiscard]] const std::optional<QColor>& fill() const { return fill_; }
    [[nodiscard]] const QColor& borderColor() const { return borderColor_; }
    [[nodiscard]] double borderWidth() const { return borderWidth_; }

protected:
    void draw(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int cornerMask_ = 15;
    double radius_ = 0;
    std::optional<QColor> fill_;
    QPixmap picture_;
    QColor borderColor_;
    double borderWidth_ = 0;
};
