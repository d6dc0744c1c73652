#pragma once

#include <QScrollBar>

// The history list's scroller: no track, a 4-point bar 8 points in from the knob area's left edge, at half
// strength until the pointer is over it.
class AssistanceHistroyScroller final : public QScrollBar {
public:
    explicit AssistanceHistroyScroller(QWidget* parent = nullptr);

    [[nodiscard]] bool isHovering() const { return isHovering_; }
    [[nodiscard]] double alphaValue() const { return isHovering_ ? 1.0 : 0.5; }
    // The bar drawn for a knob area.
    [[nodiscard]] static QRectF knobBar(const QRectF& knob);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool isHovering_ = false;
};
