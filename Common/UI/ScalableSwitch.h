#pragma once

#include "Common/UI/BaseView.h"
#include "Ruvane/Geometry.h"

#include <functional>

// An on-off switch drawn at a fraction of its natural size. The scale is applied once, the first time the switch
// shows; clicks count only on the scaled switch and fall through to the views behind it elsewhere.
class ScalableSwitch : public BaseView {
public:
    static constexpr double kNaturalWidth = 38;
    static constexpr double kNaturalHeight = 22;

    explicit ScalableSwitch(double scaleFactor = 0.5, QWidget* parent = nullptr);

    [[nodiscard]] double scaleFactor() const { return scaleFactor_; }
    // Changes the hit rectangle; the drawn size stays as first applied.
    void setScaleFactor(double factor);
    [[nodiscard]] bool haveScale() const { return haveScale_; }
    // The scale the drawing shows: 1 until the first layer update, then the factor of that moment.
    [[nodiscard]] double appliedScale() const { return appliedScale_; }
    [[nodiscard]] bool isOn() const { return on_; }
    void setOn(bool on);
    std::function<void(bool on)> onToggle;
    // A click's, Space's or assistive technology's turn: the switch moves and `onToggle` is told.
    void toggleByUser();

    // The drawn part of the switch: its first subview, looked up once.
    QWidget* switchView();
    // The switch itself when the point (in the superview's coordinates) lies on the scaled switch, else nothing.
    QWidget* hitTest(QPointF superviewPoint);
    // The frame of the drawn part scaled about its centre.
    [[nodiscard]] static Ruvane::Rect scaledHitRect(const Ruvane::Rect& frame, double factor);

    void updateLayer() override;
    void layoutSubviews() override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateMask();

    double scaleFactor_;
    bool switchViewLooked_ = false;
    QWidget* switchView_ = nullptr;
    bool haveScale_ = false;
    double appliedScale_ = 1;
    bool on_ = false;
};
