#pragma once

#include "Input/CommonEvent/CommonEvent.h"
#include "Input/Core/InputTypes.h"

namespace input {

// A pointer move. The transformer sets the normalised values with exactly one of the Normalize operations; until
// then, or when the position cannot be mapped, the event writes nothing.
class MouseMoveCommonEvent final : public CommonEvent {
public:
    static constexpr double kNotNormalized = -2147483648.0;

    MouseMoveCommonEvent(int32_t platform, std::string_view action, int32_t x, int32_t y);

    [[nodiscard]] int32_t x() const { return x_; }
    [[nodiscard]] int32_t y() const { return y_; }
    [[nodiscard]] double normalizedX() const { return normalizedX_; }
    [[nodiscard]] double normalizedY() const { return normalizedY_; }

    // The position as fractions of the clickable region (0.0 at its left or top edge, 1.0 at its right or bottom
    // edge, both inclusive); a position outside it stays unmapped. While any corner is unset, fractions of the
    // display size instead. A region or display of zero or negative extent maps nothing.
    void NormalizeAbsolute(const DisplaySize& displaySize, const DisplaySize& secondDisplaySize,
                           const ClickableRegion& region);
    // The values as fractions of the display size, signs kept.
    void NormalizeVariety(const DisplaySize& displaySize, const DisplaySize& secondDisplaySize);
    // The values taken over unchanged.
    void NormalizeRelative();

    // Absolute moves write "abs_x"/"abs_y" as doubles, relative moves "delta_x"/"delta_y" as integers, every
    // other move "rel_x"/"rel_y" as doubles; the empty text while unmapped.
    [[nodiscard]] std::string Serialize() const override;

private:
    void normalizeBySize(const DisplaySize& displaySize);

    int32_t x_;
    int32_t y_;
    double normalizedX_ = kNotNormalized;
    double normalizedY_ = kNotNormalized;
};

} // namespace input
