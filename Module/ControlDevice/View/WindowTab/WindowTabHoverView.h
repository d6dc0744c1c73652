#pragma once

#include "Module/ControlDevice/View/WindowTab/WindowTabStrip.h"

#include <QPainterPath>
#include <QWidget>

// The current tab's white shape (rounded top corners, feet flaring over the neighbours) or the hovered tab's grey
// plate. The view is a foot wider than the tab on each side, so the feet are not clipped.
class WindowTabHoverView final : public QWidget {
public:
    static constexpr double kCornerRadius = 10;
    static constexpr double kFootRadius = 12;

    explicit WindowTabHoverView(QWidget* parent = nullptr);

    void apply(WindowTabCellState state);
    // Follows the alpha of its tab, which it is drawn beside rather than inside.
    void setOpacity(double opacity);
    [[nodiscard]] WindowTabCellState state() const { return state_; }
    // The tab shape for a rectangle, in this view's top-left coordinates; the feet reach past both sides.
    [[nodiscard]] static QPainterPath tabShape(const QRectF& bounds);
    [[nodiscard]] QPainterPath shape() const { return shape_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    WindowTabCellState state_ = WindowTabCellState::normal;
    QPainterPath shape_;
    double opacity_ = 1;
};
