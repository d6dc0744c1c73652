/*
 * Carries a scroll action with its horizontal and vertical deltas, set once at construction and
 * written out unscaled.
 */
#pragma once

#include "Input/CommonEvent/CommonEvent.h"

namespace input {

class MouseScrollCommonEvent final : public CommonEvent {
public:
    MouseScrollCommonEvent(int32_t platform, std::string_view action, int32_t deltaX, int32_t deltaY);

    [[nodiscard]] int32_t deltaX() const { return deltaX_; }
    [[nodiscard]] int32_t deltaY() const { return deltaY_; }

    // {"action":A,"delta_x":X,"delta_y":Y}
    [[nodiscard]] std::string Serialize() const override;

private:
    int32_t deltaX_;
    int32_t deltaY_;
};

} // namespace input
