#pragma once

#include "Ruvane/Animation.h"
#include "Ruvane/LayerEffect.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QPainter;

namespace Ruvane {

class Fade;

// The backing layer of a view: what is painted under the view's own drawing.
struct Layer {
    std::optional<QColor> backgroundColor;
    double cornerRadius = 0;
    std::optional<QColor> borderColor;
    double borderWidth = 0;
    // Clips the view's drawing (not its subviews) to the rounded bounds.
    bool masksToBounds = false;
};

// The base of the kit's views. With a layer it paints its background, border and corners before its own drawing
// and calls updateLayer() first, so a subclass can adjust the layer when it is about to show. Opacity, scale and
// shadow go through a LayerEffect made on first use.
class View : public QWidget {
public:
    explicit View(QWidget* parent = nullptr);
    ~View() override;

    [[nodiscard]] bool wantsLayer() const { return wantsLayer_; }
    void setWantsLayer(bool wants);
    // Turns the layer on when it was off; changes repaint the view.
    Layer& layer();
    [[nodiscard]] const Layer& layer() const { return layer_; }
    void setLayerBackgroundColor(std::optional<QColor> color);
    void setCornerRadius(double radius);
    void setBorder(std::optional<QColor> color, double width);

    [[nodiscard]] double alphaValue() const;
    // At once; ends a running fade of the alpha.
    void setAlphaValue(double alpha);
    // The alpha moves from where it stands to `alpha` over `duration` seconds on the dispatch clock.
    void animateAlphaValue(double alpha, double duration, Timing timing = Timing::easeInEaseOut,
                           std::function<void()> completion = {});
    void setShadow(std::optional<Shadow> shadow);
    // The effect that carries opacity, scale and shadow; made on first use.
    LayerEffect* layerEffect();
    [[nodiscard]] LayerEffect* existingLayerEffect() const { return effect_; }

    // Called before each paint of a view with a layer.
    virtual void updateLayer() {}

    void setNeedsDisplay() { update(); }

    // Animations running on the layer, by key; removing one stops it where it is.
    void addAnimation(const std::string& key, std::shared_ptr<Animation> animation);
    [[nodiscard]] std::shared_ptr<Animation> animationForKey(const std::string& key) const;
    void removeAnimation(const std::string& key);
    void removeAllAnimations();
    // Drops a finished animation from the list without stopping anything.
    void forgetAnimation(const std::string& key) { animations_.erase(key); }
    [[nodiscard]] size_t animationCount() const;

    // Places the subviews; runs when the view is resized, when a subview asks for a new layout, and from
    // layoutSubtreeIfNeeded().
    virtual void layoutSubviews() {}
    // Lays out this view and then every view inside it, at once.
    void layoutSubtreeIfNeeded();

    // Takes the view out of its superview (the kit's views leave a hierarchy through here).
    virtual void removeFromSuperview();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The view's own drawing, over the layer.
    virtual void draw(QPainter& painter);

private:
    bool wantsLayer_ = false;
    Layer layer_;
    LayerEffect* effect_ = nullptr;
    std::map<std::string, std::shared_ptr<Animation>> animations_;
    std::unique_ptr<Fade> alphaFade_;
};

} // namespace Ruvane
