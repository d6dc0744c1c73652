#pragma once

#include "Input/CommonEvent/CommonEvent.h"

namespace input {

class KeyboardEvent final : public CommonEvent {
public:
    // With a key code; the label stays empty.
    KeyboardEvent(int32_t platform, std::string_view action, int32_t keyCode);
    // With a key label; the key code is then kNoKeyCode.
    KeyboardEvent(int32_t platform, std::string_view action, std::string keyLabel);

    [[nodiscard]] int32_t keyCode() const { return keyCode_; }
    [[nodiscard]] const std::string& keyLabel() const { return keyLabel_; }

    // {"action":A,"key":K}: the code, or the label as a string when there is no code; empty without either.
    [[nodiscard]] std::string Serialize() const override;

private:
    int32_t keyCode_;
    std::string keyLabel_;
};

} // namespace input
