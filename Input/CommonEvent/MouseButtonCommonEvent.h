/*
 * Holds a button action together with the button code in the target platform's numbering, both
 * fixed at construction.
 */
#pragma once

#include "Input/CommonEvent/CommonEvent.h"

namespace input {

class MouseButtonCommonEvent final : public CommonEvent {
public:
    MouseButtonCommonEvent(int32_t platform, std::string_view action, int32_t buttonCode);

    [[nodiscard]] int32_t buttonCode() const { return buttonCode_; }

    // {"action":A,"button":B}
    [[nodiscard]] std::string Serialize() const override;

private:
    int32_t buttonCode_;
};

} // namespace input
