#pragma once

#include "Ruvane/Fade.h"

#include <QScrollBar>

// The history list's scroller: no track, a 4-point bar 8 points in from the knob area's left edge, at half
// strength until the pointer is over it, each change faded.
class AssistanceHistroyScroller final : public QScrollBar {
public:
    explicit AssistanceHistroyScroller(QWidget* parent = nullptr);

    [[nodiscard]] bool isHovering() const { return isHovering_; }
    static constexpr double kFadeDuration = 0.3;
    [[nodiscard]] double alphaValue() const { return alpha_.value(); }
    // The bar drawn for a knob area.
    [[nodiscard]] static QRectF knobBar(const QRectF& knob);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    bool isHovering_ = false;
    Ruvane::Fade alpha_{[this](double) { update(); }, 0.5};
};
