#pragma once

#include <QColor>
#include <QRectF>
#include <QScrollBar>

namespace VelkorUpdater {

// A thin scroll bar with colours of its own: a flat track and a rounded knob inset from the track's long sides.
// Its orientation follows its frame: wider than high is horizontal.
class CustomScroller final : public QScrollBar {
public:
    explicit CustomScroller(QWidget* parent = nullptr);

    [[nodiscard]] bool isHorizontal() const { return width() > height(); }
    [[nodiscard]] QColor backgroundColor() const { return bkgColor_; }
    [[nodiscard]] QColor knobColor() const { return knobColor_; }
    // Where the knob is filled: the toolkit's knob part less the inset across the bar.
    [[nodiscard]] QRectF knobRect() const;

    static constexpr double kKnobInset = 3;
    static constexpr double kKnobRadius = 3;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void drawKnob(QPainter& painter) const;

    QColor bkgColor_;
    QColor knobColor_;
};

} // namespace VelkorUpdater
