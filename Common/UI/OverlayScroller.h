#pragma once

#include <QScrollBar>
#include <memory>
#include <optional>

namespace Ruvane {
class Animation;
}

class QStyle;

// The style that lays a scroll area's scroller over its content: the area's viewport keeps its whole width (or
// height).
[[nodiscard]] QStyle* overlayScrollerStyle();

// A scroller drawn as a thin rounded knob, half transparent at rest and brightening over 0.3 s while the pointer
// is over it.
class OverlayScroller : public QScrollBar {
public:
    static constexpr double kRestAlpha = 0.5;
    static constexpr double kHoverAlpha = 1.0;
    static constexpr double kKnobWidth = 8;
    static constexpr double kKnobInset = 4;
    // Where the scroll area lays the scroller: beside its content, or over it as an overlay scroller, taking none
    // of the content's width.
    enum class Placement { besideContent, overContent };

    [[nodiscard]] bool isHovering() const { return isHovering_; }
    [[nodiscard]] double alphaValue() const { return alpha_; }
    // Where the knob is drawn for a knob rectangle: 4 points in from its leading side, 8 wide.
    [[nodiscard]] static QRectF drawnKnob(const QRectF& knob, Qt::Orientation orientation);
    [[nodiscard]] QRectF knobRect() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    // `thickness` empty keeps the platform's width.
    OverlayScroller(Qt::Orientation orientation, double knobAlpha, bool drawsSlot, std::optional<int> thickness,
                    Placement placement, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void animateAlpha();

    double knobAlpha_;
    bool drawsSlot_;
    std::optional<int> thickness_;
    bool isHovering_ = false;
    double alpha_ = kRestAlpha;
    std::shared_ptr<Ruvane::Animation> fade_;
};
