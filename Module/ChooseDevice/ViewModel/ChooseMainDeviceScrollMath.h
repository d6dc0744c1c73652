#pragma once

#include <optional>

// The chooser strip's scrolling: by wheel or trackpad, by dragging the overlay, by the knob, and where the knob
// stands for a scroll position. Pure functions over the strip's widths.
namespace ChooseMainDeviceScrollMath {

// Document width less visible width, never below 0.
[[nodiscard]] double maxCanOffset(double documentWidth, double visibleWidth);

struct Wheel {
    double deltaX = 0;
    double deltaY = 0;
    // Pixel deltas (trackpad) count as they are; line deltas are scaled by 5.5.
    bool precise = false;
    // Inertia after the fingers left the trackpad.
    bool momentum = false;
};
// The new scroll position after a wheel event; none for a momentum event. `lastDirection` breaks ties and is
// updated.
[[nodiscard]] std::optional<double> wheel(const Wheel& event, double currentX, double maxOffset, double& lastDirection);
// A drag step of `distance` from `currentX`; none when it would cross either end (the step is dropped whole).
[[nodiscard]] std::optional<double> drag(double currentX, double distance, double maxOffset);
// The scroll position for a knob fraction; none outside 0...1.
[[nodiscard]] std::optional<double> fromKnob(double fraction, double maxOffset);
// The knob's offset for a scroll position: f × range; none outside the strip's range or with nothing to scroll.
[[nodiscard]] std::optional<double> knobOffset(double x, double maxOffset, double knobRange);

} // namespace ChooseMainDeviceScrollMath
