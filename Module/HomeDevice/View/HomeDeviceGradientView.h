#pragma once

#include "Common/UI/BaseView.h"

#include <QColor>
#include <QList>
#include <string_view>
#include <vector>

// A named colour of the catalogue at an alpha; transparent when the catalogue lacks the name.
[[nodiscard]] QColor homeDeviceColor(std::string_view name, double alpha = 1.0);
// A colour of 0xRRGGBB at an alpha.
[[nodiscard]] QColor homeDeviceHex(unsigned rgb, double alpha);

// A plain view filled with a vertical gradient, the first colour at the top edge, the last at the bottom. Without
// colours it draws nothing but its layer.
class HomeDeviceGradientView final : public BaseView {
public:
    explicit HomeDeviceGradientView(QWidget* parent = nullptr);

    void setGradient(QList<QColor> colors, std::vector<double> locations = {});
    [[nodiscard]] const QList<QColor>& colors() const { return colors_; }

protected:
    void draw(QPainter& painter) override;

private:
    QList<QColor> colors_;
    std::vector<double> locations_;
};
