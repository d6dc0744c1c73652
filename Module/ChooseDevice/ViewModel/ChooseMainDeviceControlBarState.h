#pragma once

#include <optional>

// The chooser's drag bar without its views: a knob `length` wide in a track. The knob's own drags move it by the
// pointer's travel since the last accepted position; the strip places it outright.
class ChooseMainDeviceControlBarState final {
public:
    explicit ChooseMainDeviceControlBarState(double length) : length_(length) {}

    void setTrackWidth(double width) { trackWidth_ = width; }
    [[nodiscard]] double trackWidth() const { return trackWidth_; }
    [[nodiscard]] double length() const { return length_; }
    [[nodiscard]] double currentOffset() const { return currentOffset_; }
    [[nodiscard]] double currentPointX() const { return currentPointX_; }
    [[nodiscard]] bool isInDragg() const { return isInDragg_; }
    [[nodiscard]] double range() const { return trackWidth_ - length_; }

    // False, changing nothing, for a position left of the track or past its width.
    bool moveCircle(double x);
    // Where the strip's scroll position puts the knob.
    void place(double offset);

    // A press inside the track is where the next drag is measured from.
    void mouseDown(double x);
    // The knob's new position as a fraction of its travel when the step moved it.
    [[nodiscard]] std::optional<double> mouseDragged(double x);
    void mouseUp() { isInDragg_ = false; }

private:
    double length_;
    double trackWidth_ = 0;
    double currentPointX_ = 0;
    double currentOffset_ = 0;
    bool isInDragg_ = false;
};
