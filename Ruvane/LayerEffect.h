#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QPointF>
#include <optional>

namespace Ruvane {

// A shadow under a view, as the kit describes one: colour, offset (x right, y up) and blur radius.
struct Shadow {
    QColor color;
    QPointF offset;
    double blurRadius = 0;
};

// What a view's layer shows beyond its own painting: opacity, a scale about its centre, a shadow. Opacity and
// scale have a model value and, while an animation runs on the layer, a presentation value that wins; removing
// the animation shows the model again. Views animated through their own alpha change the model directly.
class LayerEffect final : public QGraphicsEffect {
public:
    explicit LayerEffect(QObject* parent = nullptr);

    [[nodiscard]] double opacity() const { return opacity_; }
    void setOpacity(double value);
    [[nodiscard]] double scale() const { return scale_; }
    void setScale(double value);
    // The layer's frame grown or shrunk about its centre (set by pop-up animations next to the transform).
    [[nodiscard]] double frameScale() const { return frameScale_; }
    void setFrameScale(double value);

    void setPresentationOpacity(std::optional<double> value);
    void setPresentationScale(std::optional<double> value);
    [[nodiscard]] double presentedOpacity() const { return presentationOpacity_.value_or(opacity_); }
    // What the eye sees: the frame scale times the transform.
    [[nodiscard]] double presentedScale() const { return frameScale_ * presentationScale_.value_or(scale_); }

    [[nodiscard]] const std::optional<Shadow>& shadow() const { return shadow_; }
    void setShadow(std::optional<Shadow> shadow);

    [[nodiscard]] QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    void changed();

    double opacity_ = 1;
    double scale_ = 1;
    double frameScale_ = 1;
    std::optional<double> presentationOpacity_;
    std::optional<double> presentationScale_;
    std::optional<Shadow> shadow_;
};

} // namespace Ruvane
