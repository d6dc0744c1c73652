#pragma once

#include "Ruvane/MacButton.h"

// A button whose drawing turns about its centre, as the z rotation of its layer would: the reload buttons turn
// once when clicked.
class SpinningButton final : public Ruvane::MacButton {
public:
    static constexpr const char* kRotationKey = "rotationAnimation";
    static constexpr double kTurnSeconds = 0.5;

    using Ruvane::MacButton::MacButton;

    // One clockwise turn, paced evenly; a new turn replaces one under way.
    void spinOnce();
    // The turn drawn now, in radians counted as the layer counts them (negative is clockwise); 0 at rest.
    [[nodiscard]] double rotation() const;

protected:
    void draw(QPainter& painter) override;

private:
    double rotation_ = 0;
};
